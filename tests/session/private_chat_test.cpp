/*
 * Plays private chats between the user and a member named Ada, in both directions: calling,
 * waiting with a sound, answering, writing and hanging up. Ada acts through a library client of
 * her own, so each test can compare her events with the user's tabs, boxes and sounds. Incoming
 * calls go to ScriptedInvitations in place of the dialog. A call that has ended, however it ended,
 * must leave neither the calling flag nor the waiting sound behind, which is what IsStillWaiting()
 * looks for.
 */
#include "tests/session/model_test.h"
#include "tests/support/net/lossy_link.h"

namespace korvo::test {
namespace {

/** Waits, as the dialog does, until it is given an answer or is withdrawn. */
class ScriptedInvitations final : public ChatInvitations {
 public:
  // Runs a message loop of its own until there is an answer, so other events are handled while the
  // invitation is open. An answer set beforehand is returned without waiting. It is taken out as
  // it is returned, so the next invitation starts without one; if none comes in time, the result
  // is kInviteTimedOut.
  int Invite(ModelKey) override {
    ++shown;
    if (whileOpen) whileOpen();
    RunUntil([this] { return answer.has_value(); });
    return std::exchange(answer, std::nullopt).value_or(kInviteTimedOut);
  }

  // Setting the answer is what ends the loop in Invite(). When no invitation is open, the answer
  // stays and would close the next one at once.
  bool Withdraw(ModelKey) override {
    ++withdrawals;
    answer = kInviteWithdrawn;
    return true;
  }

  std::optional<InviteAnswer> answer;
  std::function<void()> whileOpen;
  int shown = 0;
  int withdrawals = 0;

 private:
  Registration registration_{*this};
};

class PrivateChat : public ModelTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LogIn());
    ada = AddMember("Ada");
    adaKey = Avatar("Ada");
    // Drops the lines of the login and of Ada's arrival, so that the tests see only their own.
    tabs.TakeLines();
  }

  void Connect() {
    Ask(WM_KORVO_UI_CALLPEER, adaKey);
    ASSERT_TRUE(ada->Answer(CSPeerAccept));
    Settle();
  }

  // The sound comes about every six seconds, so a call that still rings is heard within 13 s even
  // if its flag has been cleared. Earlier recordings are thrown away.
  bool IsStillWaiting() {
    sounds.files.clear();
    RunFor(13s);
    return model.TestHandleFlag(adaKey, kHandleCalling) || !sounds.files.empty();
  }

  // Returns the result that reaches Ada: the user's answer, or CSErrTimedOut if her call got none.
  int AdaCalls() {
    ada->Call("Me");
    return ada->Await(CSEvtPeerCall);
  }

  std::unique_ptr<TestMember> ada;
  ModelKey adaKey = 0;
  RecordingWorld world;
  ScriptedInvitations invitations;
};

TEST_F(PrivateChat, RingsUntilAcceptedThenCarriesTextBothWaysUntilThePartnerHangsUp) {
  Ask(WM_KORVO_UI_CALLPEER, adaKey);
  sounds.files.clear();
  RunFor(12s);
  EXPECT_THAT(sounds.files, ElementsAre("chatwait.wav", "chatwait.wav"));
  ada->Answer(CSPeerAccept);
  Settle();
  EXPECT_FALSE(IsStillWaiting());

  const ModelKey peer = tabs.Window("Ada").key;
  model.SendPeerText(peer, "hello");
  Settle();
  ada->SayPrivately("hi");
  Settle();
  EXPECT_THAT(tabs.TakeLines("Ada"), ElementsAre("Me(own): hello", "Ada: hi"));
  EXPECT_THAT(world.lines, ElementsAre("/Me/hello", "/Ada/hi"));
  EXPECT_THAT(ada->Heard(), ElementsAre("hello"));

  Ask(WM_KORVO_UI_CALLPEER, adaKey);
  EXPECT_FALSE(IsStillWaiting()) << "a second call only selects the window";

  ada->HangUp();
  Settle();
  EXPECT_THAT(tabs.Titles(), ElementsAre("Public"));
  EXPECT_THAT(tabs.TakeLines(), ElementsAre("! Ada has closed the private chat."));
  EXPECT_FALSE(model.HasHandle(peer));
}

TEST_F(PrivateChat, EachRejectionHasItsBoxAndTheNextCallStillRings) {
  // Without an answer from Ada the call ends by the library's own time limit, which AwaitBox() is
  // patient enough to wait for.
  const std::pair<std::optional<CSPeerAnswer>, const char*> cases[] = {
      {CSPeerDeny, "Ada doesn't want to chat with you."},
      {CSPeerTryLater, "Ada doesn't want to chat with you at the moment."},
      {std::nullopt, "Ada didn't answer."},
  };
  for (const auto& [answer, text] : cases) {
    Ask(WM_KORVO_UI_CALLPEER, adaKey);
    sounds.files.clear();
    RunFor(7s);
    EXPECT_THAT(sounds.files, Not(IsEmpty())) << text;
    if (answer) ada->Answer(*answer);
    EXPECT_EQ(AwaitBox(), text);
    EXPECT_FALSE(IsStillWaiting());
  }
  EXPECT_THAT(tabs.Titles(), ElementsAre("Public"));
}

TEST_F(PrivateChat, ACallThatFailsIsAnErrorButNoLostServer) {
  const ModelKey me = model.GetOwnAvatarKey();
  model.PostMessage(WM_KORVO_UI_CALLPEER, me);
  EXPECT_THAT(AwaitBox(), HasSubstr("(Error Code = -104)"));
  EXPECT_FALSE(model.TestHandleFlag(me, kHandleCalling));
  EXPECT_THAT(sounds.files, Not(testing::Contains("chatwait.wav")));

  // Our library cannot send an unknown answer, so the callee's is handed to the model as it would arrive.
  Ask(WM_KORVO_UI_CALLPEER, adaKey);
  const CSHandle session = csGetSessionHandle(model.GetHandleObject(me)->GetHandle());
  // The refused call is the session's only peer, so the first one after the reset is the right
  // one. Its ticket ties the forged event to the real call.
  csPeerResetIter(session);
  model.PostMessage(WM_KORVO_EVT_PEERCALL, CSErrRefused,
                    CcsPeer::FromHandle(csPeerGetNext(session))->GetTicket());
  EXPECT_THAT(AwaitBox(), HasSubstr("(Error Code = -141)"));
  EXPECT_FALSE(IsStillWaiting());
  // A lost server would have removed Ada and given her a new key on her return.
  EXPECT_EQ(Avatar("Ada"), adaKey);
}

TEST_F(PrivateChat, APartnerWhoLeavesTakesWindowRecordAndPendingCallAlong) {
  Connect();
  const ModelKey peer = tabs.Window("Ada").key;
  const auto bo = AddMember("Bo");
  Ask(WM_KORVO_UI_CALLPEER, Avatar("Bo"));
  CutOff(*ada);
  CutOff(*bo);
  EXPECT_THAT(tabs.Titles(), ElementsAre("Public"));
  EXPECT_FALSE(model.HasHandle(peer));
  EXPECT_FALSE(IsStillWaiting());
}

TEST_F(PrivateChat, ALineThatASilentPartnerNeverAcknowledgesIsMarkedAsNotDelivered) {
  LossyLink link(network, 1);
  const auto bo = AddMember("Bo", {.port = link.port()});
  Ask(WM_KORVO_UI_CALLPEER, Avatar("Bo"));
  ASSERT_TRUE(bo->Answer(CSPeerAccept));
  Settle();
  tabs.TakeLines();

  // Only now, as the call and its acceptance had to get through the same link.
  link.Lose(1);
  model.SendPeerText(tabs.Window("Bo").key, "are you there?");
  // The library needs this long to give up on the line. The text then appears once, as
  // undelivered, and not also as one of the user's own lines.
  RunFor(70s);
  EXPECT_THAT(tabs.TakeLines("Bo"), ElementsAre("! Not delivered: are you there?"));
  EXPECT_THAT(bo->Heard(), IsEmpty());
}

TEST_F(PrivateChat, AReconnectEndsTheWaitForAnAnswer) {
  Ask(WM_KORVO_UI_CALLPEER, adaKey);
  Ask(WM_KORVO_UI_RECONNECT);
  ASSERT_TRUE(AwaitPublicChat());
  EXPECT_FALSE(IsStillWaiting());
}

TEST_F(PrivateChat, TheUserHangsUpFromTheMemberList) {
  Connect();
  RecordingListener members(kListenAvatars);
  Ask(WM_KORVO_UI_LEAVECHAT, adaKey);
  EXPECT_THAT(members.Take(), ElementsAre("changed Ada"));
  EXPECT_EQ(ada->Count(CSEvtPeerHangup), 1U);
  EXPECT_FALSE(model.HasChatWindow(adaKey));
}

TEST_F(PrivateChat, AnIncomingCallGetsTheUsersAnswer) {
  // Acceptance comes last because it leaves a chat window open, and each round expects to start
  // without one.
  const std::pair<InviteAnswer, int> cases[] = {
      {kInviteDenied, CSPeerDeny}, {kInviteNotNow, CSPeerTryLater}, {kInviteAccepted, CSPeerAccept}};
  for (const auto& [chosen, answer] : cases) {
    EXPECT_FALSE(model.HasChatWindow(adaKey));
    invitations.answer = chosen;
    EXPECT_EQ(AdaCalls(), answer);
  }
  EXPECT_THAT(tabs.Titles(), ElementsAre("Public", "Ada"));
}

TEST_F(PrivateChat, NobodyIsAskedAboutAnIgnoredCallerOrWhereTheWorldForbidsCalls) {
  Settings().SetInt("[World Params]denychatinvite", 1);
  EXPECT_EQ(AdaCalls(), CSPeerDeny);
  // The world's ban is still in force, yet the result changes from a denial to a time-out: an
  // ignored caller gets no answer at all, and that rule comes first.
  Ask(WM_KORVO_UI_IGNORE, adaKey);
  EXPECT_EQ(AdaCalls(), CSErrTimedOut);
  EXPECT_EQ(invitations.shown, 0);
}

TEST_F(PrivateChat, AnInvitationIsWithdrawnWhenTheCallerHangsUpOrLeaves) {
  // Cutting Ada off comes second, since she cannot call again after that.
  const std::function<void()> endings[] = {[&] { ada->HangUp(); }, [&] { CutOff(*ada); }};
  for (const auto& ending : endings) {
    // A withdrawal that came after the first invitation had closed would have left its answer
    // behind and would end the second before anything happened.
    invitations.answer.reset();
    invitations.withdrawals = 0;
    invitations.whileOpen = ending;
    ada->Call("Me");
    Settle();
    EXPECT_GT(invitations.withdrawals, 0);
  }
  EXPECT_EQ(invitations.shown, 2);
  EXPECT_THAT(tabs.Titles(), ElementsAre("Public"));
}

}  // namespace
}  // namespace korvo::test
