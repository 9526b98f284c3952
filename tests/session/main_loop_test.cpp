/*
 * Checks how events travel between the library, the session owner uiCtrl and the model. An event
 * is either sent, and then handled inside the library's call, or posted, and then handled later
 * from the queue, when the object it speaks of may have gone. The tests sort the events into these
 * two kinds, let objects vanish while events are queued, and reconnect while a library call is
 * still under way. The rest covers the timer that uiCtrl shares among its clients, requests
 * without a session, and the order of shutting down.
 */
#include <set>

#include "tests/session/model_test.h"

namespace korvo::test {
namespace {

class TickCounter : public CWnd {
 public:
  TickCounter() {
    On(WM_KORVO_TICK, &TickCounter::OnTick);
    CreateMessageWindow();
  }

  int ticks = 0;

 private:
  void OnTick() { ++ticks; }
};

/** A second listener of the session owner, which notes whether each event reached it inside the library's
 *  call or afterwards. */
class EventWatcher : public CWnd {
 public:
  // Registers itself with the owner and removes itself in the destructor, so the owner has to
  // outlive it. The window must exist before events can be delivered to it.
  explicit EventWatcher(CKorvoUICtrl& owner) : owner_(owner) {
    CreateMessageWindow();
    owner_.AddListener(this);
  }
  ~EventWatcher() override { owner_.RemoveListener(this); }

  std::set<UINT> sent;
  std::set<UINT> posted;

 private:
  // No handlers are registered, so every event ends up here. What arrives while the library is
  // delivering was sent, the rest was posted. The sets hold a kind of event once, however often it
  // comes; one that came both ways would be in both.
  LRESULT DefWindowProc(const MSG& msg) override {
    if (msg.message > WM_USER) (CcsSession::IsDeliveringEvent() ? sent : posted).insert(msg.message);
    return 0;
  }

  CKorvoUICtrl& owner_;
};

using MainLoop = ModelTest;

TEST_F(MainLoop, TicksEachClientAtItsPeriodUntilItIsRemovedOrGone) {
  TickCounter every, fifth;
  // Destroyed below without being removed from the timer first. The cycles that follow must skip
  // it instead of calling a dead window.
  auto doomed = std::make_unique<TickCounter>();
  CKorvoTimerClient* client = uiCtrl.AddTimerClient(&every, 1);
  uiCtrl.AddTimerClient(doomed.get(), 1);
  uiCtrl.AddTimerClient(&fifth, 5);
  doomed.reset();

  // A cycle takes 200 ms, so 1800 ms make nine: nine ticks at period 1, and one at period 5, in
  // the fifth cycle. The timer message sent by hand is the tenth, which gives the second client
  // its second tick while the removed one stays at nine.
  RunFor(1800ms);
  EXPECT_EQ(every.ticks, 9);
  EXPECT_EQ(fifth.ticks, 1);

  uiCtrl.RemoveTimerClient(client);
  uiCtrl.SendMessage(WM_TIMER, 77);
  Pump();
  EXPECT_EQ(every.ticks, 9);
  EXPECT_EQ(fifth.ticks, 2) << "an extra cycle counts like any other";
}

TEST_F(MainLoop, RequestsWithoutASessionFailSilently) {
  const EventWatcher watcher(uiCtrl);
  const CKorvoGroupParams group{"Chess"};
  EXPECT_EQ(uiCtrl.SendMessage(WM_KORVO_REQ_GROUPSTART, 0, &group), -1);
  for (const UINT request : {WM_KORVO_REQ_AUTHURL, WM_KORVO_REQ_CLOSESCENE, WM_KORVO_REQ_CLOSESESSION,
                             WM_KORVO_REQ_SCENELIST, WM_KORVO_REQ_OPENSESSION}) {
    EXPECT_EQ(uiCtrl.SendMessage(request), -1) << request;
  }
  Settle();
  EXPECT_THAT(watcher.posted, IsEmpty());
}

TEST_F(MainLoop, EventsThatCarryDataOrAnnounceADeletionAreSentAndTheOthersPosted) {
  const EventWatcher watcher(uiCtrl);
  // High enough for the lost server at the end to open no box, which nobody here would answer.
  Settings().SetInt("[Firewall]automaticreconnect", 9);
  // Only one member fits within the horizon. Ada is near at first; when Cy comes to (2, 0, 2) and
  // Ada moves off to (90, 0, 0), Cy takes her place, which yields both an entering and a leaving
  // event.
  Settings().SetInt("[MultiUser]avatarHorizonCount", 1);
  const auto elsewhere = AddMember("Bo", {}, "garden.vtx Garden");
  ASSERT_TRUE(LogIn());
  const auto ada = AddMember("Ada", {.definition = "ada.wrl", .publicInfo = {{"fnm", "Ada"}}});
  model.RequestSceneList();
  model.RequestAvatarDefinition(Avatar("Ada"));
  model.SetMyPosition({});
  ada->MoveTo(1, 0, 1);
  ada->Say("hello");
  ada->Join("Chess");
  Settle();
  model.RequestAvatarPosition(Avatar("Ada"));
  static_cast<CcsScene*>(model.GetHandleObject(model.GetCurrentSceneKey()))->ReqUrl(true);
  // Nothing in the client asks for motion names; they pass through all the same.
  const CSHandle scene = model.GetHandleObject(model.GetCurrentSceneKey())->GetHandle();
  csSceneSetMotionName(scene, "walk");
  csSceneReqSetMotionName(scene, 1);
  csAvatarReqMotionName(model.GetHandleObject(Avatar("Ada"))->GetHandle(), 1);
  Ask(WM_KORVO_UI_JOINGROUP, Group("Chess"));
  Ask(WM_KORVO_UI_CALLPEER, Avatar("Ada"));
  ada->Answer(CSPeerAccept);
  ada->SayPrivately("psst");
  Settle();
  ada->HangUp();
  Settle();
  // Ada vanishes while this call is still unanswered, so a peer ends through its partner's leaving
  // and not only through a hang-up as before.
  ada->Call("Me");
  const auto nearer = AddMember("Cy");
  nearer->MoveTo(2, 0, 2);
  ada->MoveTo(90, 0, 0);
  Settle();
  CutOff(*ada);
  network.community().SendHubMessage(server::HubKind::kInformation, "http://hub.invalid/");
  Settle();
  network.community().DropAllSessions();
  RunFor(10s);

  // Both lists are exact: an event that changes from sent to posted, or the other way round, fails
  // in both. A new kind of event has to be added to one of them once this scenario raises it.
  EXPECT_THAT(
      watcher.sent,
      UnorderedElementsAre(
          WM_KORVO_EVT_SESSIONPREDELETESCENE, WM_KORVO_EVT_SESSIONLOSTSERVER, WM_KORVO_EVT_SESSIONHUBMESSAGE,
          WM_KORVO_EVT_AVATARNEW, WM_KORVO_EVT_AVATARPREDELETE, WM_KORVO_EVT_GROUPSTART,
          WM_KORVO_EVT_GROUPJOIN, WM_KORVO_EVT_GROUPMEMBERJOINED, WM_KORVO_EVT_GROUPMEMBERLEFT,
          WM_KORVO_EVT_GROUPDATA, WM_KORVO_EVT_GROUPPREDELETE, WM_KORVO_EVT_PEERCALL, WM_KORVO_EVT_PEERHANGUP,
          WM_KORVO_EVT_PEERDATA, WM_KORVO_EVT_PEERPARTNERLEFT, WM_KORVO_EVT_PEERPREDELETE));
  EXPECT_THAT(watcher.posted,
              UnorderedElementsAre(
                  WM_KORVO_EVT_SESSIONOPEN, WM_KORVO_EVT_SESSIONOPENSCENE, WM_KORVO_EVT_SESSIONNEWSCENE,
                  WM_KORVO_EVT_SESSIONSCENELIST, WM_KORVO_EVT_SCENEURL, WM_KORVO_EVT_SCENESETMOTIONNAME,
                  WM_KORVO_EVT_AVATARALL, WM_KORVO_EVT_AVATARMOTIONNAME, WM_KORVO_EVT_AVATARDEFINITION,
                  WM_KORVO_EVT_AVATARPUBLICINFO, WM_KORVO_EVT_AVATARIPADDRESS, WM_KORVO_EVT_AVATARPOSITION,
                  WM_KORVO_EVT_AVATARENTERHORIZON, WM_KORVO_EVT_AVATARLEFTHORIZON, WM_KORVO_EVT_GROUPNEW,
                  WM_KORVO_EVT_GROUPLIST, WM_KORVO_EVT_GROUPDESCRIPTION, WM_KORVO_EVT_GROUPMEMBERLIST,
                  WM_KORVO_EVT_PEERRING));
}

TEST_F(MainLoop, APostedEventWhoseObjectHasGoneIsDropped) {
  ASSERT_TRUE(LogIn());
  const auto ada = AddMember("Ada");
  ada->Join("Chess");
  Settle();
  // The ticket is taken while the group exists and outlives it, so a queued event can carry it
  // without pointing to a deleted object.
  const CcsObject::Ticket chess = model.GetHandleObject(Group("Chess"))->GetTicket();
  RecordingListener groups(kListenGroups);

  model.PostMessage(WM_KORVO_EVT_GROUPNEW, 0, chess);
  model.PostMessage(WM_KORVO_EVT_GROUPJOIN, 0, chess);
  model.RequestCloseScene(false);
  // Throws away what closing the scene has reported directly. Whatever the second Take() finds can
  // then only come from the queue, where the two posted events still wait with their stale ticket.
  groups.Take();
  Settle();

  EXPECT_THAT(groups.Take(), IsEmpty());
  EXPECT_THAT(tabs.Titles(), IsEmpty());
}

TEST_F(MainLoop, AReconnectBehindADialogOfASentEventLeavesTheLibraryIntact) {
  ASSERT_TRUE(LogIn());
  const ModelKey firstChat = model.GetPublicGroupKey();
  // The box opens from a sent event, so the library's call is still on the stack while the handler
  // reconnects. The new login has to succeed alongside the old session, which cannot be deleted
  // before that call returns.
  OnNextDialog([&](CDialog& box) {
    Ask(WM_KORVO_UI_RECONNECT);
    EXPECT_TRUE(AwaitPublicChat());
    Click(box.Item(IDOK));
  });
  network.community().SendHubMessage(server::HubKind::kInformation, "Back in a moment");
  // The first round runs the dialog and everything in it; the second gives the old session time to
  // go after the library's call has returned.
  Settle();
  Settle();

  EXPECT_NE(model.GetPublicGroupKey(), firstChat);
  EXPECT_EQ(csSessionGetCount(), 1) << "the old session goes once the dialog has closed";
  model.SendGroupCommand(model.GetPublicGroupKey(), "still here");
  Settle();
  EXPECT_THAT(tabs.TakeLines(), ElementsAre("Me(own): still here"));
}

using Shutdown = AppTest;

TEST_F(Shutdown, ClosesTheSessionAndStopsTheLibrary) {
  // Builds the client by hand instead of using the fixture's, so that the block below can end its
  // life in the middle of the test. The model is declared last and thus destroyed before the
  // uiCtrl it uses.
  TestNetwork network;
  const NetworkInLoop loop(network);
  ConfigureClient(network, "Me");
  TestShell shell;
  os::Address at;
  {
    CKorvoUICtrl uiCtrl(shell);
    CKorvoObjectList model(shell, uiCtrl);
    model.RequestOpenSession(true);
    ASSERT_TRUE(RunUntil([&] { return model.GetPublicGroupKey() != 0; }));
    // Must be read while the client lives: afterwards there is no avatar key left to find the
    // address by.
    at = network.MemberAddress(model.GetAvatarId(model.GetOwnAvatarKey()));
  }
  // The server needs some time in its loop to take in the goodbye.
  RunFor(100ms);
  EXPECT_FALSE(network.community().HasSessionAt(at));
  // CSBadCount instead of 0 tells a stopped library from one that runs without sessions.
  EXPECT_EQ(csSessionGetCount(), CSBadCount);
  EXPECT_EQ(CKorvoObjectList::GetObjectList(), nullptr);
  EXPECT_THAT(home.Read("mvpro.ini"), HasSubstr("proxyType=1"));
}

}  // namespace
}  // namespace korvo::test
