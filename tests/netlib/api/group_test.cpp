/*
 * Drives Ada's group calls and compares the events in her journal with an expected list. A request
 * is sent when the call is made, its answer arrives while the network runs, and taking the journal
 * also empties it, so an expectation covers what happened since the previous Take. Where the
 * server would not behave as a case needs, it is scripted to ignore or refuse a request, or a
 * notice is injected into Ada's network layer.
 */
#include "tests/netlib/api/in_scene.h"

namespace korvo::test {
namespace {

class Groups : public InScene {
 protected:
  void SetUp() override {
    InScene::SetUp();
    Welcome(bo);
  }

  /** A group that Bo has started and Ada has heard of. */
  CSHandle Chess() {
    EXPECT_EQ(bo.Join("Chess", 3, "Openings"), 0);
    network.Settle();
    EXPECT_THAT(journal.Take(), ElementsAre("GrpNew Chess"));
    return ada.Group("Chess");
  }

  TestMember bo{network, "Bo"};
};

TEST_F(Groups, AGroupIsAnnouncedJoinedLeftAndEnded) {
  const CSHandle chess = Chess();
  EXPECT_STREQ(csGrpGetDescription(chess), "Openings");
  EXPECT_EQ(csGrpSndData(chess), -1);
  EXPECT_THAT(journal.Take(), ElementsAre("Exception csGrpSndData -106"));

  // No Settle follows, so the join is still pending when the member list is asked for and refused.
  // That refusal leaves no entry in the journal below.
  csGrpReqJoin(chess, 3, 0);
  EXPECT_EQ(csGrpReqMemberList(chess, 1), -1) << "force does not replace a request of another kind";
  network.Settle();
  csGrpReqMemberList(chess, 0);
  network.Settle();
  EXPECT_EQ(csGrpGetMemberCount(chess), 2);
  EXPECT_EQ(csGrpGetNextMember(chess), csSessionGetMyAvatar(session));
  EXPECT_EQ(csGrpGetNextMember(chess), ada.Avatar("Bo"));
  EXPECT_EQ(csGrpGetNextMember(chess), -1);
  csGrpSndLeave(chess);
  // Leaving takes effect before the network runs again. The group itself lasts until Bo, its last
  // member, leaves too.
  EXPECT_EQ(csGrpGetState(chess), CSGrpKnown);
  bo.LeaveGroup("Chess");
  network.Settle();
  EXPECT_THAT(journal.Take(), ElementsAre("GrpJoin Chess", "GrpMemberJoined Bo", "GrpMemberList Chess",
                                          "GrpMemberLeft Ada", "GrpPreDelete Chess"));
}

TEST_F(Groups, TheListRestoresAForgottenGroupAndDropsAnUnlistedOne) {
  csGrpDelete(Chess());
  // Chess is now known to the server but not to Ada, and group 999 to Ada but not to the server,
  // so the list has to correct both directions.
  Inject(CHNEVT_GROUP_NEW, chnGroupNew{.session = net(), .groupId = 999, .topic = "Phantom"});
  journal.Take();
  csGrpReqList(session, 0);
  network.Settle();
  EXPECT_THAT(journal.Take(), ElementsAre("GrpNew Chess", "GrpPreDelete Phantom", "GrpList"));

  const CSHandle chess = ada.Group("Chess");
  EXPECT_EQ(csGrpGetMemberCount(chess), 1);
  EXPECT_EQ(csGrpGetDescription(chess), nullptr);
  csGrpReqDescription(chess, 0);
  ASSERT_EQ(ada.Await(CSEvtGrpDescription), 0);
  EXPECT_STREQ(csGrpGetDescription(chess), "Openings");
  EXPECT_EQ(csGrpReqStart(session, 3, 0, "Chess", nullptr), chess);
}

TEST_F(Groups, OwnLinesAreShownOnceWhicheverWayTheyAreEchoed) {
  // The blank line is dropped and the remaining break becomes "\r\n". Without the response option
  // the text shows up when the network has run, not at the call.
  ada.Say("one\n\ntwo");
  EXPECT_THAT(journal.Take(), IsEmpty());
  network.Settle();
  EXPECT_THAT(journal.Take(), ElementsAre("GrpData one\r\ntwo"));

  csGrpSetOptResponse(session, 1);
  ada.Say("three");
  ada.Whisper("Bo", "four");
  EXPECT_THAT(journal.Take(), ElementsAre("GrpData three", "GrpData four 4"));
  network.Settle();
  EXPECT_THAT(journal.Take(), IsEmpty());
  EXPECT_THAT(bo.Heard(), UnorderedElementsAre("one\r\ntwo", "three", "four"));
}

TEST_F(Groups, AStartIsRepeatedThreeTimesInAGroupsLife) {
  network.script().ignored = {server::kGroupStart};
  const CSHandle chess = csGrpReqStart(session, 1, 0, "Chess", nullptr);
  // One send and three repeats at 30 seconds apiece run out after 120 seconds, which 119 and 121
  // enclose.
  network.RunFor(119'000);
  EXPECT_EQ(csGrpGetPendingRequest(chess), CSGrpRequestStart);
  network.RunFor(2'000);
  EXPECT_THAT(journal.Take(), ElementsAre("GrpStart Chess -140"));
  // The repeats were used up by the first request, so this one fails after a single wait of 30
  // seconds.
  csGrpReqStart(session, 1, 0, "Chess", nullptr);
  network.RunFor(31'000);
  EXPECT_THAT(journal.Take(), ElementsAre("GrpStart Chess -140"));
}

TEST_F(Groups, AMemberListInPartsEndsOnceItsSkippedEntriesAreCountedToo) {
  TestMember cy(network, "Cy");
  Welcome(cy);
  const CSHandle group = ada.Group("Public");
  const uint32_t id = chiLookup<CSGrp>(group)->id;
  network.script().ignored = {server::kGroupQuery};
  ASSERT_EQ(csGrpReqList(session, 0), 0);
  EXPECT_EQ(csGrpReqList(session, 0), -1);
  EXPECT_EQ(csGetLastError(session), CSErrPending);
  ASSERT_EQ(csGrpReqMemberList(group, 0), 0);

  // The total of 4 is repeated in the parts, while the skipped count belongs to one part and adds
  // up: 1 + 1, then 1 + 0, then 0 + 1 makes four. Bo is in none of them and therefore leaves at
  // the end.
  const auto part = [&](const std::vector<uint32_t>& ids, uint32_t skipped) {
    chnMemberListPart list{.context = group, .groupId = id, .total = 4, .skipped = skipped};
    for (const uint32_t member : ids) list.entries.push_back({member, 0});
    Inject(CHNEVT_MEMBER_LIST, std::move(list));
  };
  part({ada.id()}, 1);
  part({cy.id()}, 0);
  EXPECT_THAT(journal.Take(), IsEmpty()) << "three of four";
  part({}, 1);
  EXPECT_THAT(journal.Take(), ElementsAre("GrpMemberLeft Bo", "GrpMemberList Public"));
  EXPECT_EQ(csGrpGetMemberCount(group), 2);
  part({}, 1);
  EXPECT_THAT(journal.Take(), IsEmpty()) << "nothing is pending any more";
}

TEST_F(Groups, ARefusedQuestionEndsTheGroup) {
  network.script().refusals = {{server::kGroupQuery, server::Refusal::kNotFound}};
  csGrpReqDescription(ada.Group("Public"), 0);
  network.Settle();
  EXPECT_THAT(journal.Take(), ElementsAre("GrpDescription Public -602", "GrpMemberLeft Ada",
                                          "GrpMemberLeft Bo", "GrpPreDelete Public"));
}

TEST_F(Groups, MemberSyncPrecedesANoticeThatDoesNotFitWithItsOpposite) {
  const chnGroupMember joined{net(), chiLookup<CSGrp>(ada.Group("Public"))->id, bo.id(), 0, true};
  chnGroupMember left = joined;
  left.joined = false;
  // Bo is already a member, so the first notice changes nothing, the second removes him and the
  // third finds him gone.
  for (const chnGroupMember& notice : {joined, left, left}) Inject(CHNEVT_GROUP_MEMBERS, notice);
  EXPECT_THAT(journal.Take(), ElementsAre("GrpMemberLeft Bo"));

  csGrpSetMemberSync(1);
  // Bo is out at this point. The first "left" is preceded by a made-up join, the first "joined"
  // fits as it is, and the second is preceded by a made-up departure, which gives five events from
  // three notices.
  for (const chnGroupMember& notice : {left, joined, joined}) Inject(CHNEVT_GROUP_MEMBERS, notice);
  csGrpSetMemberSync(0);
  EXPECT_THAT(journal.Take(), ElementsAre("GrpMemberJoined Bo", "GrpMemberLeft Bo", "GrpMemberJoined Bo",
                                          "GrpMemberLeft Bo", "GrpMemberJoined Bo"));
}

}  // namespace
}  // namespace korvo::test
