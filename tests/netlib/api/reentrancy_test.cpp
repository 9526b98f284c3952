// A handler may do anything at any moment. Here one does, at each event of one long story in turn.
#include <set>

#include "tests/netlib/api/in_scene.h"

namespace korvo::test {
namespace {

// An act gets the story's session and whatever handle the current event carried, so some of its
// calls may fail and their results are ignored. The name becomes the suffix of the generated test.
struct Mischief {
  const char* name;
  void (*act)(CSHandle session, CSHandle object);
};

void DeleteObject(CSHandle, CSHandle object) {
  // All but one of these see a bad handle.
  for (const auto remove : {csGrpDelete, csPeerDelete, csTagObjDelete, csShObjectDelete, csAvatarIgnore})
    remove(object);
}

// Runs inside a handler, so the library's event loop is entered again from within. Draining it
// makes later events arrive before the handler of the current one has returned.
void Pump(CSHandle, CSHandle) {
  os::ManualClock::Current()->Advance(6'000);
  csReceiveEvents(CSAllSessions, -1);
  while (csProcessEvent(CSAllSessions) > 0) {
  }
}

void MakeMore(CSHandle session, CSHandle object) {
  const CSHandle peer = csPeerCreate(session);
  csPeerSetPartner(peer, object);
  csPeerReqCall(peer, 1, 0);
  csGrpReqStart(session, 1, 1, "More", nullptr);
  csGrpReqMemberList(object, 1);
  csAvatarReqAttributes(object, 1, 31);
  csAvatarReqAll(session, 1);
  csSessionSndMyPosition(session);
}

constexpr Mischief kMischiefs[] = {
    {"Pump", Pump},
    {"MakeMore", MakeMore},
    {"DeleteTheObject", DeleteObject},
    {"CloseTheScene", [](CSHandle session, CSHandle) { csSessionSndCloseScene(session); }},
    {"CloseTheSession", [](CSHandle session, CSHandle) { csSessionSndClose(session); }},
    {"DeleteTheSession", [](CSHandle session, CSHandle) { csSessionDelete(session); }},
    {"StopTheLibrary", [](CSHandle, CSHandle) { csExit(0); }},
};

// Events that may come at most once for a handle. TellStoryWith remembers the handles it saw in
// them and fails on a repeat.
const std::set<int> kPreDeletes = {CSEvtSessionPreDelete, CSEvtSessionPreDeleteScene, CSEvtAvatarPreDelete,
                                   CSEvtPeerPreDelete,    CSEvtGrpPreDelete,          CSEvtTagObjPreDelete,
                                   CSEvtShObjectPreDelete};

// Waits for nothing, since any step may find that its session has gone.
void TellStory(TestNetwork& network, TestMember& ada, TestMember& bo) {
  const CSHandle session = ada.session();
  server::Community& community = network.community();
  TestMember near(network, "Near"), far(network, "Far");
  EXPECT_TRUE(near.Enter() && far.Enter());
  near.MoveTo(1, 0, 0);
  far.MoveTo(9, 0, 0);
  // The steps run in order, and a step is made even if an earlier one came to nothing, which is
  // why results are ignored here.
  const std::function<void()> steps[] = {
      [&] { csSessionReqOpen(session, 0); },
      [&] { csSessionReqSceneList(session, 0); },
      [&] {
        csSceneSetName(session, TestMember::kScene);
        csSessionReqOpenScene(session, 1, 0);
      },
      [&] {
        csAvatarReqAll(session, 0);
        csGrpReqList(session, 0);
      },
      [&] { csGrpReqStart(session, 1, 0, TestMember::kPublic, nullptr); },
      [&] { csGrpReqMemberList(ada.Group(TestMember::kPublic), 0); },
      [&] {
        // With Ada at 0, Near at 1 is closer than Far at 9. Once she stands at 10, Near at 2 is 8
        // away and Far is 1 away, so the closer of the two changes while the horizon count is 1.
        csSessionSetHorizonCount(session, 1);
        ada.MoveTo(0, 0, 0);
      },
      [&] { near.MoveTo(2, 0, 0); },
      [&] { ada.MoveTo(10, 0, 0); },
      [&] {
        bo.Say("hello");
        bo.Call("Ada");
      },
      [&] { ada.Answer(CSPeerAccept); },
      [&] {
        bo.SayPrivately("psst");
        ada.Call("Near");
      },
      [&] {
        far.LeaveScene();
        near.LeaveScene();
      },
      [&] { community.SendHubMessage(server::HubKind::kWarning, "soon"); },
      [&] {
        // Leaves fresh objects standing when the library stops, so that csExit has something to
        // clear away. The check for bad handles in TellStoryWith relies on the story ending this
        // way.
        csTagObjCreate(session);
        csShObjectCreate(session);
        csExit(0);
      },
  };
  for (const auto& step : steps) {
    step();
    network.RunFor(200);
  }
}

/** Returns the number of events that the story had. */
int TellStoryWith(const Mischief& mischief, int atEvent) {
  TestNetwork network(server::Catalog{.places = {{.title = "Plaza"}, {.title = "Pier"}}});
  TestMember ada(network, "Ada"), bo(network, "Bo");
  EXPECT_TRUE(bo.Enter());
  const CSHandle session = ada.session();

  Journal journal(session);
  int events = 0;
  std::set<CSHandle> mentioned, announced;
  // Gives the same handler to each code in the range, both ends included. An event outside it
  // would be neither counted nor checked.
  for (int code = CSEvtSessionOpen; code <= CSEvtShFieldNew; ++code) {
    journal.On(static_cast<CSEvtCode>(code), [&, code](CSHandle object) {
      mentioned.insert(object);
      if (kPreDeletes.contains(code)) {
        EXPECT_TRUE(announced.insert(object).second) << csGetEventName(code) << " twice";
      }
      // The count rises before the act runs, so events raised from inside the act get higher
      // numbers and the act happens once in a story. With atEvent at -1 nothing matches, since the
      // count starts at 0.
      if (events++ == atEvent) mischief.act(session, object);
    });
  }
  TellStory(network, ada, bo);
  for (const CSHandle object : mentioned) EXPECT_EQ(csGetLastError(object), CSErrBadHandle) << "left behind";
  return events;
}

class AHandlerMay : public testing::TestWithParam<Mischief> {};

TEST_P(AHandlerMay, AtAnyEvent) {
  // A dry run without mischief tells how many events there are to disturb. The floor below keeps
  // the loop from passing with little tried if the story breaks off early.
  const int events = TellStoryWith(GetParam(), -1);
  ASSERT_GT(events, 30);
  for (int event = 0; event < events; ++event) {
    SCOPED_TRACE(event);
    // The count is dropped, because mischief changes what follows it; the dry run alone sets the
    // range.
    TellStoryWith(GetParam(), event);
  }
}

INSTANTIATE_TEST_SUITE_P(, AHandlerMay, testing::ValuesIn(kMischiefs),
                         [](const testing::TestParamInfo<Mischief>& mischief) {
                           return mischief.param.name;
                         });

using Closing = InScene;

TEST_F(Closing, DeletingASessionAnnouncesItsObjectsButNotItself) {
  AddBot("Bot");
  network.Settle();
  csPeerCreate(session);
  csTagObjCreate(session);
  csShObjectCreate(session);
  journal.Take();
  // Read while the session still exists, to ask the server afterwards whether it holds a session
  // from there.
  const os::Address at = network.MemberAddress(ada.id());
  csSessionDelete(session);
  // The order matters: what lives in the scene is announced before the scene, and the tag object,
  // which needs no scene, comes last.
  EXPECT_THAT(journal.Take(),
              ElementsAre("PeerPreDelete", "GrpPreDelete Public", "AvatarPreDelete Bot", "ShObjectPreDelete",
                          testing::StartsWith("SessionPreDeleteScene"), "TagObjPreDelete"));
  network.Settle();
  EXPECT_FALSE(network.community().HasSessionAt(at));
}

TEST_F(Closing, NewsThatAHandlerPumpsInLeavesNothingBehindInTheClosedScene) {
  AddBot("Bot");
  network.Settle();
  // The test above expects groups to go before avatars. A group that arrives during an avatar's
  // farewell would therefore outlive a single pass over the groups.
  journal.On(CSEvtAvatarPreDelete, [this](CSHandle) {
    Inject(CHNEVT_GROUP_NEW, chnGroupNew{.session = net(), .groupId = 999, .topic = "Late"});
  });
  ada.LeaveScene();
  EXPECT_EQ(csGrpGetCount(session), 0);
}

}  // namespace
}  // namespace korvo::test
