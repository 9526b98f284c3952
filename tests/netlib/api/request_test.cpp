/*
 * Drives requests against a scripted server that can ignore or refuse chosen kinds of packet, and
 * checks that a request ends in one answer: a result, an error code, a time-out or the loss of the
 * session. The fixture starts with Ada inside a scene. A test sets the script, sends, moves the
 * simulated time on with RunFor or Settle, and compares the journal's lines. Taking the journal
 * also empties it, so tests take it once before the part they check, to drop what the setup
 * raised.
 */
#include "tests/netlib/api/in_scene.h"

namespace korvo::test {
namespace {

using server::Refusal;
using Requests = InScene;

TEST_F(Requests, EachTimesOutOnceAfterItsOwnTime) {
  AddBot("Bot");
  network.Settle();
  const CSHandle scene = csSessionGetCurrentScene(session);
  const CSHandle group = ada.Group("Public");
  const CSHandle bot = ada.Avatar("Bot");
  // Each row holds how the event's line begins, how long the request may wait, and a call that
  // sends it with or without force.
  const struct {
    const char* event;
    os::Ticks time;
    std::function<int32_t(int32_t force)> send;
  } kCases[] = {
      {"SessionSceneList -140", 30'000, [&](int32_t force) { return csSessionReqSceneList(session, force); }},
      {"AvatarAll -140", 30'000, [&](int32_t force) { return csAvatarReqAll(session, force); }},
      {"GrpList -140", 30'000, [&](int32_t force) { return csGrpReqList(session, force); }},
      {"GrpDescription Public -140", 30'000,
       [&](int32_t force) { return csGrpReqDescription(group, force); }},
      {"GrpMemberList Public -140", 30'000, [&](int32_t force) { return csGrpReqMemberList(group, force); }},
      {"AvatarDefinition Bot -140", 30'000, [&](int32_t force) { return csAvatarReqDefinition(bot, force); }},
      {"AvatarMotionName Bot -140", 30'000, [&](int32_t force) { return csAvatarReqMotionName(bot, force); }},
      {"SceneUrl", 60'000, [&](int32_t force) { return csSceneReqUrl(scene, force); }},
      {"SceneSetMotionName", 60'000, [&](int32_t force) { return csSceneReqSetMotionName(scene, force); }},
  };
  // Silences the server for the kinds of packet these requests use, so that time alone can end
  // them.
  network.script().ignored = {server::kRequest, server::kGroupQuery, server::kStateRequest, server::kState};
  journal.Take();
  for (const auto& [event, time, send] : kCases) {
    SCOPED_TRACE(event);
    ASSERT_EQ(send(0), 0);
    network.RunFor(1'000);
    EXPECT_EQ(send(0), -1);
    // Force replaces the pending request and starts its time anew. For a limit of 30'000 the first
    // request is 31'000 old after the next RunFor, yet the journal is still empty; then one
    // time-out comes, not two.
    ASSERT_EQ(send(1), 0);
    network.RunFor(time);
    EXPECT_THAT(journal.Take(), IsEmpty());
    network.Settle();
    // Start and end are matched apart because the last two rows give just the beginning of their
    // line.
    EXPECT_THAT(journal.Take(),
                ElementsAre(testing::AllOf(testing::StartsWith(event), testing::EndsWith("-140"))));
  }
  EXPECT_THAT(ada.Others(), ElementsAre("Bot")) << "a list that times out deletes nothing";
}

TEST_F(Requests, ALoginAndASceneTimeOutAfterAMinute) {
  ada.LeaveScene();
  network.script().ignored = {server::kOpenScene, server::kOpenSession};
  TestMember bo(network, "Bo");
  csSceneSetName(session, "Pier");
  ASSERT_EQ(csSessionReqOpenScene(session, 1, 0), 0);
  ASSERT_EQ(csSessionReqOpen(bo.session(), 0), 0);
  // A second login without force is turned away while the first is pending, and does not disturb
  // it: one answer comes in the end.
  EXPECT_EQ(csSessionReqOpen(bo.session(), 0), -1);
  EXPECT_EQ(csGetLastError(bo.session()), CSErrPending);
  // Exactly at the limit both requests are still pending. They run out in the Settle that follows.
  network.RunFor(60'000);
  EXPECT_EQ(csSessionGetPendingRequests(session), CSSessionPendingOpenScene);
  EXPECT_EQ(csSessionGetPendingRequests(bo.session()), CSSessionPendingOpen);
  network.Settle();
  EXPECT_THAT(journal.Take("Session"), ElementsAre("SessionOpenScene -140"));
  ASSERT_EQ(bo.events().size(), 1u);
  EXPECT_EQ(bo.events()[0].value, CSErrTimedOut);

  // A time-out leaves both sessions usable, so the same requests succeed once the server answers
  // again.
  network.script().ignored.clear();
  EXPECT_TRUE(bo.Enter() && ada.Enter());
}

TEST_F(Requests, RefusalsBecomeTheCodesOfTheirRequest) {
  // One refusal can mean different things to the two requests. For example, kNoScene is a plain
  // CSErrRefused for a login but CSErrSceneNotServed for a scene.
  const struct {
    Refusal refusal;
    CSErrorCode ofLogin, ofScene;
  } kCases[] = {
      {Refusal::kBadVersion, CSErrIncompatibleVersion, CSErrRefused},
      {Refusal::kPasswordNeeded, CSErrAuthNeeded, CSErrAuthNeeded},
      {Refusal::kOutOfResources, CSErrServerResources, CSErrServerResources},
      {Refusal::kFull, CSErrUserLimit, CSErrUserLimit},
      {Refusal::kNotPermitted, CSErrNoPermission, CSErrNoPermission},
      {Refusal::kNoScene, CSErrRefused, CSErrSceneNotServed},
      {Refusal::kBadNickname, CSErrRefused, CSErrNicknameNotAllowed},
  };
  // Ada has to be outside a scene to ask for one. As every attempt in the loop is refused, she
  // stays outside and need not leave again.
  ada.LeaveScene();
  for (const auto& [refusal, ofLogin, ofScene] : kCases) {
    SCOPED_TRACE(static_cast<int>(refusal));
    network.script().refusals = {{server::kOpenSession, refusal}, {server::kOpenScene, refusal}};
    EXPECT_EQ(TestMember(network, "Bo").LogIn(), ofLogin);
    EXPECT_EQ(ada.OpenScene(), ofScene);
  }
}

TEST_F(Requests, ALoginThatTheServerDisownsLosesTheSessionForGood) {
  network.script().refusals = {{server::kOpenSession, Refusal::kNoSession}};
  TestMember bo(network, "Bo");
  // Bo's events are never cleared in this test, so the comparison covers all that his session was
  // told since it was made.
  const auto answers = [&] {
    std::vector<std::pair<int, int32_t>> seen;
    for (const TestMember::Event& event : bo.events()) seen.emplace_back(event.code, event.value);
    return seen;
  };
  ASSERT_EQ(csSessionReqOpen(bo.session(), 1), 0);
  // Well past the minute that a login may take, so a late time-out beside the loss would show up.
  network.RunFor(3 * 60'000);
  EXPECT_THAT(answers(), ElementsAre(std::pair(CSEvtSessionLostServer, CSErrServerGaveUp)))
      << "the loss is the login's one answer: no refusal beside it, and no time-out after it";
  EXPECT_EQ(csSessionGetState(bo.session()), CSSessionClosed);

  // The server would accept a login now, so the time-out below comes from the session itself,
  // which stays lost.
  network.script().refusals.clear();
  EXPECT_EQ(bo.LogIn(), CSErrTimedOut) << "a lost session sends nothing more";
}

TEST_F(Requests, ALineUnderWayWhenTheSessionIsClosedComesBackAsNotDelivered) {
  // Without an acknowledgement the line stays under way: it is neither delivered nor given up
  // until the session closes.
  network.script().ignored = {server::kReliable};
  journal.Take();
  EXPECT_TRUE(ada.Say("still there?"));
  network.Settle();
  EXPECT_THAT(journal.Take(), IsEmpty());
  ASSERT_EQ(csSessionSndClose(session), 0);
  // No pump runs between the close and this check, so these events come from within
  // csSessionSndClose. The line precedes the group's farewell, so its handler can still use the
  // group.
  EXPECT_THAT(journal.Take(), ElementsAre("GrpData still there? 8", "GrpPreDelete Public",
                                          "SessionPreDeleteScene http://worlds.invalid/plaza.vtx Plaza"))
      << "once, and while its group still stands";
}

TEST_F(Requests, AfterTheServerIsLostNothingIsSentAndRequestsTimeOut) {
  network.community().SendHubMessage(server::HubKind::kStandAlone, "Closing\n\ndown\n");
  network.Settle();
  // Empty lines and the final line break are dropped, and what is left is joined by CR LF.
  EXPECT_THAT(journal.Take(), ElementsAre("SessionHubMessage Closing\r\ndown 4"));
  // The text can no longer be read once its event is over.
  EXPECT_STREQ(csSessionGetHubMessage(session), "");

  // A bot that says its line again as it comes back undelivered is called once a pump, not inside itself.
  int timesAgain = 3;
  journal.On(CSEvtGrpData, [&timesAgain](CSHandle group) {
    if (timesAgain-- > 0) csGrpSndData(group);
  });
  EXPECT_TRUE(ada.Say("anyone?"));
  EXPECT_THAT(journal.Take(), IsEmpty()) << "no handler runs inside the call";
  // Drains until no event is left. If a repeat came back within the same drain, the first round
  // would already hold all four lines.
  const auto pump = [&] {  // as the header shows a host's loop
    csReceiveEvents(session, -1);
    while (csProcessEvent(session) > 0) {
    }
  };
  for (int round = 1; round <= 4; ++round) {
    pump();
    EXPECT_THAT(journal.Take(), ElementsAre("GrpData anyone? 8")) << "as not delivered, round " << round;
  }
  pump();
  EXPECT_THAT(journal.Take(), IsEmpty());

  // Requests are still accepted after the loss and get their answer by time-out, here after 31'000
  // against a limit of 30'000.
  EXPECT_EQ(csSessionReqSceneList(session, 0), 0);
  EXPECT_GT(csGrpReqStart(session, 1, 0, "Chess", nullptr), 0);
  network.RunFor(31'000);
  EXPECT_THAT(journal.Take(), ElementsAre("SessionSceneList -140", "GrpStart Chess -140"));

  ada.LeaveScene();
  csSceneSetName(session, "Pier");
  // Opening a scene fails at once instead, with no error recorded and nothing left pending that
  // could time out later.
  EXPECT_EQ(csSessionReqOpenScene(session, 1, 0), -1);
  EXPECT_EQ(csGetLastError(session), 0);
  EXPECT_EQ(csSessionGetPendingRequests(session), 0);
}

// The same where the loss took the connection along, and a pump has nothing more to read.
// A line comes back as every line comes, its lines joined by CR LF, and a whisper as a whisper.
TEST_F(Requests, ALineSaidAfterTheConnectionIsLostComesBackFromTheNextPump) {
  TestMember bo(network, "Bo");
  Welcome(bo);
  network.community().DropAllSessions();
  network.RunFor(30'000);
  EXPECT_THAT(journal.Take("Session"), ElementsAre("SessionLostServer -142"));
  // Both calls succeed although the connection is gone. The lines wait for the next pump, as no
  // handler may run inside the call.
  EXPECT_TRUE(ada.Say("any\n\none?"));
  EXPECT_TRUE(ada.Whisper("Bo", "psst"));
  EXPECT_THAT(journal.Take(), IsEmpty());
  network.Step();
  EXPECT_THAT(journal.Take(), ElementsAre("GrpData any\r\none? 8", "GrpData psst 12"));
}

TEST_F(Requests, ClosingCancelsThemAll) {
  network.script().ignored = {server::kRequest, server::kStateRequest, server::kAuthUrl};
  const CSHandle me = csSessionGetMyAvatar(session);
  // Three requests that belong to the scene are left open on leaving it, and two that work outside
  // a scene are left open on logging out.
  ASSERT_EQ(csAvatarReqMotionName(me, 0), 0);
  ASSERT_EQ(csSceneReqUrl(csSessionGetCurrentScene(session), 0), 0);
  ASSERT_EQ(csAvatarReqAll(session, 0), 0);
  ada.LeaveScene();
  csSceneSetName(session, "Pier");
  ASSERT_EQ(csSessionReqAuthUrl(session, 0), 0);
  ASSERT_EQ(csSessionReqSceneList(session, 0), 0);
  ada.LogOut();
  journal.Take();
  EXPECT_EQ(csSessionGetPendingRequests(session), 0);
  EXPECT_EQ(csAvatarGetPendingRequests(me), 0);
  // Longer than the longest limit of 60'000, so a request that survived the close would report
  // itself here.
  network.RunFor(61'000);
  EXPECT_THAT(journal.Take(), IsEmpty());
}

TEST_F(Requests, AListInPartsIsAnsweredOnceAndDeletesWhatItDidNotName) {
  network.script().ignored = {server::kRequest};
  csSessionReqSceneList(session, 0);
  Inject(CHNEVT_SCENE_LIST, chnSceneListPart{0, session, 2, {{1, 901, "Old"}, {1, 902, "Kept"}}});
  csSessionResetSceneIter(session);
  const CSHandle old = csSessionGetNextScene(session);
  // This request is still open when Old is deleted. The test then runs for 71'000 in all, past the
  // 60'000 that a URL may take, and no SceneUrl event comes: the deletion cancelled it.
  csSceneReqUrl(old, 0);
  journal.Take();

  csSessionReqSceneList(session, 0);
  network.RunFor(20'000);
  Inject(CHNEVT_SCENE_LIST, chnSceneListPart{0, session, 3, {{7, 902, "Kept"}}});
  network.RunFor(20'000);  // each part gives the next its full time
  Inject(CHNEVT_SCENE_LIST, chnSceneListPart{0, session, 3, {{0, 903, "A"}, {0, 904, "B"}, {0, 905, "C"}}});
  Inject(CHNEVT_SCENE_LIST, chnSceneListPart{0, session, 3, {{0, 906, "Late"}}});
  // Long enough for a time-out to follow the answer if the finished list were still pending. The
  // late part adds no scene and no second answer.
  network.RunFor(31'000);
  EXPECT_THAT(journal.Take(), ElementsAre("SessionNewScene A", "SessionNewScene B", "SessionNewScene C",
                                          "SessionPreDeleteScene Old", "SessionSceneList"));
  // Kept, A, B and C make four, and the scene that Ada is in is the fifth.
  EXPECT_EQ(csSessionGetSceneCount(session), 5) << "with the current scene";
}

TEST_F(Requests, AListedSceneCanBeEnteredButNotWhileAListIsUnderWay) {
  const CSHandle plaza = csSessionGetCurrentScene(session);
  csSessionReqSceneList(session, 0);
  ASSERT_EQ(ada.Await(CSEvtSessionSceneList), 0);
  csSessionResetSceneIter(session);
  const CSHandle pier = csSessionGetNextScene(session);
  // The walk gives one scene and then ends: the scene that Ada is in is counted but not walked.
  EXPECT_EQ(csSessionGetNextScene(session), 0);
  EXPECT_EQ(csSceneGetAvatarCount(plaza), 1);
  csSceneReqUrl(plaza, 0);
  ASSERT_EQ(ada.Await(CSEvtSceneUrl), 0);
  EXPECT_THAT(csSceneGetUrl(plaza), testing::EndsWith(".vtx Plaza"));
  // Pier is merely listed, not entered, and its handle does not serve for this request.
  EXPECT_EQ(csSceneReqSetMotionName(pier, 0), -1);
  EXPECT_EQ(csGetLastError(pier), CSErrBadHandle);

  ada.LeaveScene();
  csSceneSetName(pier, "Pier");
  csSessionReqAuthUrl(session, 0);
  network.Settle();
  EXPECT_THAT(journal.Take("SessionAuth"), ElementsAre("SessionAuthUrl http://worlds.invalid/join"));
  csSessionReqSceneList(session, 0);
  // A list under way may still delete Pier, as the test above shows for Old, so the scene cannot
  // be entered until the list has ended.
  EXPECT_EQ(csSessionReqOpenScene(pier, 1, 0), -1);
  ASSERT_EQ(ada.Await(CSEvtSessionSceneList), 0);
  // The 0 in second place, where the other tests pass 1, brings Ada in unseen; the last check
  // reads that back.
  ASSERT_EQ(csSessionReqOpenScene(pier, 0, 0), 0);
  ASSERT_EQ(ada.Await(CSEvtSessionOpenScene), 0);
  // The listed scene itself becomes the current one, so a host's handle to it stays good.
  EXPECT_EQ(csSessionGetCurrentScene(session), pier);
  EXPECT_EQ(csSessionIsMyAvatarVisible(session), 0);
}

}  // namespace
}  // namespace korvo::test
