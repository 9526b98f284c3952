/*
 * Follows chat windows through the tab control as they are joined, selected, undocked into frames,
 * docked again and closed. Tabs stand in the order in which they were added, and the tests address
 * them by that position, with the public chat at 0 unless it was added anew. Tabs, windows, frames
 * and the membership in a group have to change together, so the tests look at several of them
 * after a step, and at what Ada was told.
 */
#include "chat/chat_frames.h"
#include "chat/invite_dialog.h"
#include "tests/chat/chat_fixture.h"

namespace korvo::test {
namespace {

using ChatTabsTest = ChatTest;

TEST_F(ChatTabsTest, AGroupIsJoinedAndLeftWithOneAnnouncementEach) {
  Settings().SetInt("[World Params]nochatdetails", 0);
  Start();
  // Ada has to be in the group first, or she would not hear the announcements. She hears a "1" on
  // arrival and a "2" on departure, with the one line of text between them.
  ASSERT_EQ(ada->Join("Chess"), 0);
  CKorvoUIChat& chess = JoinGroup("Chess");
  EXPECT_THAT(TabTitles(), ElementsAre("Public", "Chess"));
  EXPECT_THAT(Shown(chess), HasSubstr("Welcome to the group chat Chess"));
  Say(chess, "e4");
  SaveScreenshot(shell, "chat_group");
  ClickButton(chess, CKorvoUIChat::kCloseButton);
  Settle();

  EXPECT_THAT(TabTitles(), ElementsAre("Public"));
  EXPECT_TRUE(Public().IsWindowVisible());
  EXPECT_THAT(ada->Heard(), ElementsAre(ChatCommand("", CHATCMD_MODERATED, "1"), "e4",
                                        ChatCommand("", CHATCMD_MODERATED, "2")));
  EXPECT_THAT(home.Read("chatLog/group/Chess.htm"), HasSubstr("e4"));
}

TEST_F(ChatTabsTest, ANewPublicChatReplacesOnlyTheOldOneAndTheLastTabLeavesAPlaceholder) {
  Start();
  const ModelKey publicGroup = model.GetPublicGroupKey();
  JoinGroup("Chess");
  tabs->RemoveChatWindow(publicGroup);
  for (int time = 0; time < 2; ++time) {
    // The second pass adds a public chat while one is open. It takes the place of the old one, so
    // there are still two tabs, and the group is untouched.
    tabs->AddChatWindow(kChatPublic, publicGroup, "Public", true);
    EXPECT_THAT(TabTitles(), ElementsAre("Chess", "Public"));
  }
  // With two tabs the valid positions are 0 and 1, so 2 is refused.
  EXPECT_FALSE(tabs->RemoveTab(2));
  EXPECT_TRUE(tabs->RemoveTab(1));
  EXPECT_EQ(tabs->GetCurrentChatWindow()->GetHandle(), Group("Chess"));
  EXPECT_TRUE(tabs->RemoveTab(0));
  // After the last tab has gone, an untitled one with handle 0 stands in, so there still is a
  // current window to ask.
  EXPECT_THAT(TabTitles(), ElementsAre(""));
  EXPECT_EQ(tabs->GetCurrentChatWindow()->GetHandle(), 0);
}

TEST_F(ChatTabsTest, AnEleventhWindowIsRefusedAndItsChatIsLeft) {
  Start();
  ASSERT_EQ(ada->Join("One too many"), 0);
  // Starts at 1 because the public chat already takes one place. The last group to fit is
  // therefore number 9.
  for (int group = 1; group < CKorvoChatTabCtrl::kMostWindows; ++group)
    JoinGroup("Table number " + std::to_string(group));
  // The group is joined before the window is refused, so it has to be left again; the event
  // counted below is how Ada learns of it. The window shown before stays in front.
  EXPECT_THROW(JoinGroup("One too many"), std::runtime_error);
  EXPECT_EQ(tabs->GetItemCount(), CKorvoChatTabCtrl::kMostWindows);
  EXPECT_TRUE(Chat(Group("Table number 9")).IsWindowVisible());
  SaveScreenshot(shell, "chat_ten_tabs");
  EXPECT_EQ(ada->Count(CSEvtGrpMemberLeft), 1U);

  const size_t before = ada->events().size();
  // A private chat needs a tab as well. The call is accepted first, and hung up when no tab can be
  // had for it.
  OnNextDialog([](CDialog& invitation) { Click(invitation.Item(CKorvoInviteDlg::kAcceptButton)); });
  ada->Call("Me");
  Settle();
  EXPECT_EQ(ada->Await(CSEvtPeerCall, before), CSPeerAccept);
  EXPECT_EQ(ada->Count(CSEvtPeerHangup), 1U) << "or she would talk to nobody";

  // Closing one chat frees a place, and the group refused above can be joined.
  Chat(Group("Table number 9")).CloseChat();
  Settle();
  EXPECT_NO_THROW(JoinGroup("One too many"));
}

TEST_F(ChatTabsTest, ATabWithUnreadTextBlinksUntilItIsSelected) {
  Start();
  JoinGroup("Chess");
  // Go is undocked and Chess selected, which leaves the public chat as the docked tab in the
  // background.
  JoinGroup("Go").Undock();
  ClickTab(1);
  // Waits up to three seconds for tab 0 to show the image. A false result means that it did not
  // appear in that time.
  const auto shows = [&](int image) { return RunUntil([&] { return tabs->GetItemImage(0) == image; }, 3s); };
  EXPECT_FALSE(shows(CKorvoChatTabCtrl::kImageBlink));

  ada->Say("over here");
  EXPECT_TRUE(shows(CKorvoChatTabCtrl::kImageBlink));
  SaveScreenshot(shell, "chat_blinking");
  // The normal image between two blinking ones proves that the tab alternates and has not just
  // changed once.
  EXPECT_TRUE(shows(CKorvoChatTabCtrl::kImageNormal));
  EXPECT_TRUE(shows(CKorvoChatTabCtrl::kImageBlink));
  ClickTab(0);
  EXPECT_EQ(tabs->GetItemImage(0), CKorvoChatTabCtrl::kImageSelected);
  EXPECT_TRUE(Public().IsWindowVisible());
  EXPECT_FALSE(Chat(Group("Chess")).IsWindowVisible());
  ClickTab(1);
  // Selecting the tab marked its text as read, so it stays quiet when it goes back into the
  // background.
  EXPECT_FALSE(shows(CKorvoChatTabCtrl::kImageBlink));
}

TEST_F(ChatTabsTest, AWindowUndocksWorksInItsFrameAndDocksByTheCloseBox) {
  Start();
  CKorvoUIChat& chess = JoinGroup("Chess");
  ChooseInNextMenu(kCmdDock);
  RightClick(History(chess), {5, 5});
  auto* frame = FindWindow<CKorvoChatFrameDlg>();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetWindowText(), "Chess");
  Say(chess, "still here");
  // Escape must neither close the frame nor take the chat out of it.
  PressKey(VK_ESCAPE);
  EXPECT_THAT(Shown(chess), HasSubstr("still here"));
  SaveScreenshot(*frame, "chat_frame");
  frame->MoveWindow(10, 10, 333, 222);
  // The chat fills the frame completely and follows its size.
  EXPECT_EQ(chess.GetClientRect().Size(), CSize(333, 222));

  ClickTab(0);
  ClickTab(1);
  Settle();
  // An undocked window has nothing to show in the tab area, so a click on its tab leaves the
  // selection where it was.
  EXPECT_EQ(tabs->GetCurSel(), 0);
  EXPECT_EQ(tabs->GetItemImage(1), CKorvoChatTabCtrl::kImageUndocked);

  // Now no window is docked, and the stored size is 0 until one comes back.
  Public().Undock();
  Settle();
  EXPECT_EQ(Settings().GetString("[World Params]framesizes"), "0");
  // The close box of a frame docks its chat instead of ending it. The chat becomes the current tab
  // and takes the size of the display area.
  CloseWindow(*frame);
  Settle();
  EXPECT_EQ(Settings().GetString("[World Params]framesizes"), "50");
  EXPECT_EQ(tabs->GetCurrentChatWindow(), &chess);
  EXPECT_EQ(chess.GetWindowRect().Size(), tabs->GetDisplayRect().Size());
  EXPECT_TRUE(chess.IsWindowVisible());
}

TEST_F(ChatTabsTest, AlwaysUndockedWindowsOpenInFramesThatGoWithThem) {
  Start();
  // Chosen in the menu of the public chat, this governs windows opened later. The frame of such a
  // window goes when its chat is closed.
  ChooseInNextMenu(kCmdAlwaysUndock);
  RightClick(History(Public()), {5, 5});
  CKorvoUIChat& chess = JoinGroup("Chess");
  EXPECT_FALSE(chess.IsDocked());
  EXPECT_TRUE(Public().IsWindowVisible());
  ClickButton(chess, CKorvoUIChat::kCloseButton);
  EXPECT_EQ(FindWindow<CKorvoChatFrameDlg>(), nullptr);
}

TEST_F(ChatTabsTest, AWindowMayGoWhileItsMenuIsOpen) {
  Start();
  CKorvoUIChat& chess = JoinGroup("Chess");
  // Runs while the menu of the Send button is open, and destroys the window that opened it. The
  // click has to return without touching that window, and chess must not be used after it.
  OnNextMenu([&](CMenu&) { model.LeaveGroup(Group("Chess")); });
  ClickButton(chess, CKorvoUIChat::kSendButton);
  EXPECT_THAT(TabTitles(), ElementsAre("Public"));
}

}  // namespace
}  // namespace korvo::test
