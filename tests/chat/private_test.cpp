/*
 * Exercises talk between two members in both its forms: private chats, which begin with an
 * invitation and get a tab, and whispers, which are sent from windows of their own. Dialogs and
 * menus run inside the call that opens them, so their answers are queued beforehand. What the
 * other members heard is compared as a complete list, which also shows that nothing extra was
 * sent, and to whom.
 */
#include <algorithm>

#include "chat/chat_frames.h"
#include "chat/invite_dialog.h"
#include "platform/os/clock.h"
#include "tests/chat/chat_fixture.h"
#include "tests/support/session/recording_views.h"

namespace korvo::test {
namespace {

class PrivateChat : public ChatTest {
 protected:
  // Opens the whisper window for a member or finds the one already open, so a second call with the
  // same name returns the same window. It searches by the start of the title, because the name of
  // the chat follows there. A name must therefore not be the beginning of another one in use:
  // "Member 1" would also match "Member 10".
  CKorvoWhisperDlg& WhisperTo(const std::string& name) {
    tabs->AddChatWindow(kChatWhisperWindow, Avatar(name), name, false);
    Pump();
    return dynamic_cast<CKorvoWhisperDlg&>(*FindWindow(
        [&](CWnd& window) { return window.GetWindowText().starts_with("Whispering to " + name); }));
  }

  // Lets Ada call and returns the status of the answer she gets. The events are counted before the
  // call, so that a second call in the same test does not pick up the answer to the first.
  int32_t AnswerToCall() {
    const size_t before = ada->events().size();
    ada->Call("Me");
    Settle();
    return ada->Await(CSEvtPeerCall, before);
  }

  RecordingSounds sounds;
};

TEST_F(PrivateChat, AnAcceptedInvitationOpensATabUntilEitherHangsUp) {
  Start();
  OnNextDialog([](CDialog& dialog) {
    EXPECT_EQ(dialog.GetDlgItemText(CKorvoInviteDlg::kText), "Ada would like to chat with you.");
    EXPECT_THAT(LayoutFaults(dialog), ElementsAre());
    SaveScreenshot(dialog, "chat_invitation");
    // The letter, the space and Enter go to the dialog before the click. It has to be still open
    // after them, or there would be no Accept button left to press.
    Type("a ");
    PressKey(VK_RETURN);
    Click(dialog.Item(CKorvoInviteDlg::kAcceptButton));
  });
  ASSERT_EQ(AnswerToCall(), CSPeerAccept);
  EXPECT_THAT(sounds.files, testing::Contains("chatring.wav"));
  EXPECT_THAT(TabTitles(), ElementsAre("Public", "Ada"));

  CKorvoUIChat& chat = Chat(Avatar("Ada"));
  // An empty line sends nothing. The shortcut after it sends two messages, the text of the gesture
  // and then the gesture itself, and these two are the whole list that Ada heard.
  Say(chat, "");
  Say(chat, "/g2");
  ada->SayPrivately("thanks");
  Settle();
  EXPECT_THAT(ada->Heard(), ElementsAre(ChatCommand("Me likes Ada", CHATCMD_TEXTGESTURE, ""), Gesture("1")));
  EXPECT_THAT(Shown(chat), HasSubstr("Me likes Ada\nAda"));
  EXPECT_THAT(home.Read("chatLog/private/Ada.htm"), HasSubstr("thanks"));
  ada->HangUp();
  Settle();
  EXPECT_THAT(TabTitles(), ElementsAre("Public"));

  // Now the other side ends the chat: closing the tab sends Ada exactly one hang-up.
  ClickButton(ChatPrivatelyWith(*ada, "Ada"), CKorvoUIChat::kCloseButton);
  Settle();
  EXPECT_EQ(ada->Count(CSEvtPeerHangup), 1U);
  EXPECT_THAT(TabTitles(), ElementsAre("Public"));
}

TEST_F(PrivateChat, AnInvitationIsDeniedOrDeferred) {
  Start();
  AnswerNextDialog(CKorvoInviteDlg::kDenyButton);
  EXPECT_EQ(AnswerToCall(), CSPeerDeny);
  AnswerNextDialog(CKorvoInviteDlg::kNotNowButton);
  EXPECT_EQ(AnswerToCall(), CSPeerTryLater);
  // Closing the window without a choice counts as "try later", not as a refusal.
  OnNextDialog([](CDialog& dialog) { CloseWindow(dialog); });
  EXPECT_EQ(AnswerToCall(), CSPeerTryLater);
  EXPECT_THAT(TabTitles(), ElementsAre("Public"));
}

TEST_F(PrivateChat, AnInvitationRingsUntilItExpires) {
  Start();
  Settings().Store("[MultiUser]requestTimeout", "0", true);
  const os::Ticks start = os::NowTicks();
  // Invite returns only when the invitation has ended. A timeout of 0 means neither at once nor
  // for ever: it gives up after about 60,000 ticks, and the ring is heard four times by then.
  EXPECT_EQ(ChatInvitations::Get()->Invite(Avatar("Ada")), kInviteTimedOut);
  EXPECT_NEAR(os::NowTicks() - start, 60'000, 1000);
  EXPECT_EQ(std::count(sounds.files.begin(), sounds.files.end(), "chatring.wav"), 4);
}

TEST_F(PrivateChat, InvitationsCascadeAndCleanUpHoweverTheyEnd) {
  Start();
  ChatInvitations& invitations = *ChatInvitations::Get();
  const ModelKey caller = Avatar("Ada");
  CPoint first;
  // The second handler is set inside the first, so two invitations from the same caller are open
  // at once, one nested in the other. Withdraw ends the newer one, and the older is still there to
  // be cancelled by its own handler.
  OnNextDialog([&](CDialog& older) {
    first = older.GetWindowRect().TopLeft();
    OnNextDialog([&](CDialog& newer) {
      EXPECT_EQ(newer.GetWindowRect().TopLeft(), first + CPoint(10, 10));
      EXPECT_TRUE(invitations.Withdraw(caller));
    });
    EXPECT_EQ(invitations.Invite(caller), kInviteWithdrawn);
    older.EndDialog(IDCANCEL);
  });
  EXPECT_EQ(invitations.Invite(caller), kInviteNotNow);
  // With both invitations over, nothing is left to withdraw.
  EXPECT_FALSE(invitations.Withdraw(caller));

  OnNextDialog([&](CDialog& dialog) {
    // The offset of 10 by 10 applies only while another invitation is open; this one starts at the
    // first position again.
    EXPECT_EQ(dialog.GetWindowRect().TopLeft(), first);
    // Destroying the window goes past EndDialog, and yet the invitation must be taken off the
    // books, as the next Withdraw shows.
    dialog.DestroyWindow();
  });
  invitations.Invite(caller);
  EXPECT_FALSE(invitations.Withdraw(caller));
}

TEST_F(PrivateChat, AWhisperReachesOneMemberOnly) {
  Start();
  const auto bo = AddMember("Bo");
  // Clears what Bo has heard so far, so that the empty list below speaks of the whispers alone.
  bo->Forget();
  CKorvoWhisperDlg& dialog = WhisperTo("Ada");
  Say(dialog.GetInput(), "a secret");
  EXPECT_EQ(dialog.GetWindowText(), "Whispering to Ada - Public");
  // The Send button opens a menu here, so the choice has to be waiting before the click. This
  // entry sends the same gesture as /g2 does in a private chat.
  ChooseInNextMenu(kChatMacroCommandBase + 2);
  ClickButton(dialog, CKorvoUIChat::kSendButton);
  Type("by menu");
  SaveScreenshot(dialog, "chat_whisper");
  ChooseInNextMenu(kCmdSend);
  ClickButton(dialog, CKorvoUIChat::kSendButton);
  Settle();

  EXPECT_THAT(ada->Heard(), ElementsAre("a secret", ChatCommand("Me likes Ada", CHATCMD_TEXTGESTURE, ""),
                                        Gesture("1"), "by menu"));
  EXPECT_THAT(bo->Heard(), ElementsAre());
  EXPECT_THAT(Shown(Public()), HasSubstr("you whispered to Ada"));
  // The first and the last place of the text are the same, so it is not shown twice.
  EXPECT_EQ(Shown(Public()).find("a secret"), Shown(Public()).rfind("a secret"));

  EXPECT_NE(&WhisperTo("Bo"), &dialog);
  EXPECT_EQ(&WhisperTo("Ada"), &dialog);
  ClickButton(dialog, CKorvoUIChat::kCloseButton);
  CloseWindow(WhisperTo("Bo"));
  EXPECT_EQ(FindWindow<CKorvoWhisperDlg>(), nullptr);
  EXPECT_FALSE(model.TestHandleFlag(Avatar("Ada"), kHandleWhisperWindow));
}

TEST_F(PrivateChat, AnEleventhWhisperWindowIsRefusedUntilAnotherCloses) {
  Start();
  std::vector<std::unique_ptr<TestMember>> others;
  // Fills the limit with whisper windows alone, although the public tab is open too: tabs do not
  // count towards it.
  for (int number = 0; number < CKorvoChatTabCtrl::kMostWindows; ++number) {
    const std::string name = "Member " + std::to_string(number);
    others.push_back(AddMember(name));
    WhisperTo(name);
  }
  // Called directly, since WhisperTo expects to find a window afterwards. The refusal must also
  // leave no flag on the handle that would claim there is one.
  tabs->AddChatWindow(kChatWhisperWindow, Avatar("Ada"), "Ada", false);
  EXPECT_FALSE(tabs->ShowWhisperWindow(Avatar("Ada")));
  EXPECT_FALSE(model.TestHandleFlag(Avatar("Ada"), kHandleWhisperWindow));

  CloseWindow(WhisperTo("Member 3"));
  Say(WhisperTo("Ada").GetInput(), "at last");
  EXPECT_THAT(ada->Heard(), testing::Contains("at last"));
}

TEST_F(PrivateChat, AWhisperNeverGoesIntoSomeoneElsesPrivateChat) {
  Start();
  const auto bo = AddMember("Bo");
  ChatPrivatelyWith(*ada, "Ada");
  bo->Forget();
  Say(WhisperTo("Ada").GetInput(), "for Ada");
  Say(WhisperTo("Bo").GetInput(), "for Bo");
  EXPECT_THAT(ada->Heard(), ElementsAre("for Ada"));
  EXPECT_THAT(bo->Heard(), ElementsAre("for Bo"));
  // The sender sees a whisper in the private chat with that member if there is one, and otherwise
  // in the public chat.
  EXPECT_THAT(Shown(Chat(Avatar("Ada"))), HasSubstr("for Ada"));
  EXPECT_THAT(Shown(Public()), testing::AllOf(HasSubstr("for Bo"), Not(HasSubstr("for Ada"))));
}

}  // namespace
}  // namespace korvo::test
