/*
 * Checks what one member learns about the others in her scene: their attributes, their list, and
 * what happens to messages from somebody she does not know yet. Ada's session is the one under
 * test, while Bo and the bots join beside her. Her events are collected as text in a journal, and
 * Take empties it, so each check sees only what came since the last. Requests are answered or time
 * out only while the network runs. Inject hands the session an event directly, for situations that
 * the test server would not bring about by itself.
 */
#include <array>

#include "tests/netlib/api/in_scene.h"

namespace korvo::test {
namespace {

using Avatars = InScene;
using testing::Each;

TEST_F(Avatars, EveryAttributeOfAnotherMemberCanBeFetched) {
  TestMember bo(network, "Bo", {.definition = "bo.wrl", .publicInfo = {{"fnm", "Boris"}}});
  Welcome(bo);
  bo.MoveTo(1000, 2, -3);
  const CSHandle scene = csSessionGetCurrentScene(bo.session());
  csSceneSetMotionName(scene, "wave");
  csSceneReqSetMotionName(scene, 0);
  // The name has to reach the server before Ada asks for it; setting it changes only Bo's own
  // side.
  ASSERT_EQ(bo.Await(CSEvtSceneSetMotionName), 0);

  const CSHandle avatar = ada.Avatar("Bo");
  ASSERT_EQ(csAvatarReqDefinition(avatar, 0), 0);
  ASSERT_EQ(csAvatarReqAttributes(avatar, 0, 31), 0) << "asks for the other four";
  EXPECT_EQ(csAvatarReqAttributes(avatar, 2, 31), -1) << "only 1 is force";
  // 31 is 1 + 2 + 4 + 8 + 16, one bit for each attribute, so all five are on their way.
  EXPECT_EQ(csAvatarGetPendingRequests(avatar), 31);
  network.Settle();
  EXPECT_THAT(journal.Take(),
              UnorderedElementsAre("AvatarDefinition Bo", "AvatarPublicInfo Bo", "AvatarIpAddress Bo",
                                   "AvatarPosition Bo", "AvatarMotionName Bo"));
  EXPECT_STREQ(csAvatarGetDefinition(avatar), "bo.wrl");
  EXPECT_STREQ(csAvatarGetMotionName(avatar), "wave");
  EXPECT_STREQ(csAvatarGetIpAddress(avatar), "127.0.0.1");
  EXPECT_THAT(ada.PositionOf("Bo").value(), ElementsAre(1000, 2, -3));
  EXPECT_EQ(csAvatarInHorizon(avatar), 0) << "an answer is not news of a move";
  const CSHandle card = csAvatarGetPublicInfo(avatar);
  ASSERT_EQ(csTagObjParseBuffer(card), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(csTagObjFindTag(card, "fnm", CSTagText)->value), "Boris");
}

TEST_F(Avatars, AnUnknownPositionLeavesNoOutputAsItWas) {
  TestMember bo(network, "Bo");
  Welcome(bo);
  // One avatar is known but has sent no position, the other handle belongs to nobody. Both must
  // fail in the same way.
  for (const CSHandle avatar : {ada.Avatar("Bo"), CSHandle{12345}}) {
    std::array<float, 7> out;
    // A value that no call would return, so that a zero proves the output was written.
    out.fill(99);
    EXPECT_EQ(csAvatarGetPosition(avatar, &out[0], &out[1], &out[2], &out[3], &out[4], &out[5], &out[6]), -1);
    EXPECT_THAT(out, Each(0)) << avatar;
  }
  EXPECT_EQ(csGetLastError(ada.Avatar("Bo")), CSErrNotReceived);
}

TEST_F(Avatars, OnlyAForcedRequestRestartsOneThatIsPending) {
  TestMember bo(network, "Bo", {.publicInfo = {{"fnm", "Boris"}}});
  Welcome(bo);
  const CSHandle avatar = ada.Avatar("Bo");
  EXPECT_EQ(csAvatarGetDefinition(avatar), nullptr);
  EXPECT_EQ(csGetLastError(avatar), CSErrNotReceived);
  EXPECT_EQ(csAvatarReqAttributes(avatar, 1, 0), -1);
  EXPECT_EQ(csAvatarReqAttributes(avatar, 1, 64), -1) << "beyond the five attributes";
  EXPECT_EQ(csGetLastError(avatar), CSErrNotReceived) << "unchanged";

  // Nothing is answered from here on, so each request can only run into its time limit.
  network.script().ignored = {server::kRequest};
  ASSERT_EQ(csAvatarReqDefinition(avatar, 0), 0);
  network.RunFor(20'000);
  // Asks for the definition again without force, which leaves its clock alone. At 31 seconds the
  // definition has expired, while the public info, only 11 seconds old, lasts until the next step.
  ASSERT_EQ(csAvatarReqAttributes(avatar, 0, CSAvatarDefinition | CSAvatarPublicInfo), 0);
  network.RunFor(11'000);
  EXPECT_THAT(journal.Take(), ElementsAre("AvatarDefinition Bo -140"));
  network.RunFor(20'000);
  EXPECT_THAT(journal.Take(), ElementsAre("AvatarPublicInfo Bo -140"));

  ASSERT_EQ(csAvatarReqDefinition(avatar, 0), 0);
  network.RunFor(20'000);
  EXPECT_EQ(csAvatarReqDefinition(avatar, 0), -1);
  EXPECT_EQ(csGetLastError(avatar), CSErrPending);
  // With force both start afresh at 20 seconds. At 31 seconds the first definition request would
  // have expired, but nothing is reported; at 51 seconds each fails once.
  ASSERT_EQ(csAvatarReqAttributes(avatar, 1, CSAvatarDefinition | CSAvatarPublicInfo), 0);
  network.RunFor(11'000);
  EXPECT_THAT(journal.Take(), IsEmpty()) << "the replaced request ends silently";
  network.RunFor(20'000);
  EXPECT_THAT(journal.Take(), UnorderedElementsAre("AvatarDefinition Bo -140", "AvatarPublicInfo Bo -140"));
}

TEST_F(Avatars, AListOfHundredsCompletesThoughOneIsIgnoredAndDropsWhoHasVanished) {
  for (int i = 0; i < 300; ++i) AddBot("Bot" + std::to_string(i));
  const server::Id vanishing = AddBot("Vanishing");
  network.RunFor(2'000);
  journal.Take();
  csAvatarIgnore(ada.Avatar("Bot7"));
  network.Settle();
  EXPECT_THAT(journal.Take("Avatar"), ElementsAre("AvatarPreDelete Bot7"));
  csAvatarReqAll(session, 0);
  EXPECT_EQ(ada.Await(CSEvtAvatarAll), 0);
  EXPECT_EQ(csAvatarGetCount(session), 301);

  // The server keeps silent, so the injected list is the only answer to the second request.
  network.script().ignored = {server::kRequest};
  csAvatarReqAll(session, 0);
  Inject(CHNEVT_AVATAR_LIST,
         chnAvatarListPart{.context = session, .total = 2, .entries = {{ada.id(), "Ada"}, {vanishing, ""}}});
  // Whoever the complete list does not name is dropped, here the hundreds of bots. The empty
  // nickname in the entry does not erase the one already known.
  EXPECT_THAT(ada.Others(), ElementsAre("Vanishing"));
  EXPECT_EQ(journal.Take().back(), "AvatarAll");
}

TEST_F(Avatars, AListCompletesThoughSomebodyInItHasJustLeft) {
  const server::Id stays = AddBot("Bo");
  network.Settle();
  journal.Take();
  network.script().ignored = {server::kRequest};
  ASSERT_EQ(csAvatarReqAll(session, 0), 0);

  // Nobody knows the member 999. The entry still counts towards the total of 2, or the request
  // would stay pending for good, but no avatar is kept for it.
  Inject(CHNEVT_AVATAR_LIST,
         chnAvatarListPart{.context = session, .total = 2, .entries = {{999, "Cy"}, {stays, "Bo"}}});
  EXPECT_EQ(csSessionGetPendingRequests(session), 0);
  EXPECT_THAT(ada.Others(), ElementsAre("Bo"));
}

TEST_F(Avatars, TheNicknameOrderFollowsRenamingAndStartsOverAfterItsEnd) {
  for (const char* name : {"b", "Z", "a"}) AddBot(name);
  network.Settle();
  csAvatarSetNickname(ada.Avatar("a"), "c");
  csAvatarSetIterOrder(session, CSAvatarByNickname);
  csAvatarResetIter(session);
  std::string names;
  for (int i = 0; i < 5; ++i) {
    const CSHandle avatar = csAvatarGetNext(session);
    names += avatar != 0 ? csAvatarGetNickname(avatar) : "|";
  }
  // Capitals sort before small letters, and "a" stands last under its new name "c". The fourth
  // call returns 0, shown as "|", and the fifth begins again with Z. Ada herself is not among
  // them.
  EXPECT_EQ(names, "Zbc|Z");
}

TEST_F(Avatars, TheClientTypeIsWhatTheServerSaysAndNothingOutsideAScene) {
  // Set before Bo enters, so that the server announces him with this type from the start.
  network.script().disguises["Bo"].clientType = 40;
  TestMember bo(network, "Bo");
  Welcome(bo);
  EXPECT_EQ(csAvatarGetAttr(ada.Avatar("Bo")), 40);
  const CSHandle me = csSessionGetMyAvatar(session);
  // The last four values are the rotation. An axis of zero length is refused, and the position
  // with it, so the query below still finds none.
  csAvatarSetPosition(me, 1, 2, 3, 0, 0, 0, 0);
  EXPECT_EQ(csGetLastError(me), CSErrBadArgument) << "a visible avatar needs an axis";
  EXPECT_EQ(csAvatarGetPosition(me, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
  ada.LeaveScene();
  EXPECT_EQ(csAvatarGetAttr(me), 0);
}

TEST_F(Avatars, NobodyCanIgnoreHimself) {
  const CSHandle me = csSessionGetMyAvatar(session);
  csAvatarIgnore(me);
  network.Settle();
  EXPECT_THAT(journal.Take(), IsEmpty());
  // The own avatar still answers, so the call to ignore it has not done half its work.
  ASSERT_EQ(csAvatarReqDefinition(me, 0), 0);
  EXPECT_EQ(ada.Await(CSEvtAvatarDefinition), 0);
}

TEST_F(Avatars, NewsThatTheOwnAvatarHasGoneIsNotBelieved) {
  Inject(CHNEVT_AVATAR_GONE, chnAvatarGone{{net(), csSessionGetMyAvatar(session), 0, ada.id()}});
  EXPECT_THAT(journal.Take(), IsEmpty());
  // Moving needs the own avatar, so success shows that it is still in place.
  EXPECT_TRUE(ada.MoveTo(1, 0, 0));
}

/** The network layer knows Bo, but the avatar that stood for him is gone until Announce. */
class Deferral : public InScene {
 protected:
  // Bo has to be welcomed first, so that the network layer knows him and accepts what he sends.
  // The journal is then emptied of his coming and going.
  void SetUp() override {
    InScene::SetUp();
    Welcome(bo);
    Vanish();
    journal.Take();
  }
  void Vanish() { Inject(CHNEVT_AVATAR_GONE, chnAvatarGone{{.session = net(), .avatarId = bo.id()}}); }
  void Announce() {
    Inject(CHNEVT_AVATAR_NEW,
           chnAvatarNew{.avatar = {.session = net(), .avatarId = bo.id()}, .nickname = "Bo"});
  }

  TestMember bo{network, "Bo"};
};

// What waits is tried again at intervals, not at the moment of the announcement: nothing is
// delivered after 1.2 seconds, all of it after 2.7. The order holds, with Bo's joining before his
// line and the line before his call.
TEST_F(Deferral, ALineAndACallWaitForTheirSender) {
  bo.Say("early");
  network.Settle();
  bo.Call("Ada");
  network.RunFor(3'000);
  Announce();
  network.RunFor(1'200);
  EXPECT_THAT(journal.Take(), ElementsAre("AvatarNew Bo"));
  network.RunFor(1'500);
  EXPECT_THAT(journal.Take(), ElementsAre("GrpMemberJoined Bo", "GrpData early 1", "PeerRing 1"));
}

// At the announcement 79 seconds have passed. The first line is 79 seconds old and gone, the
// second 79 - 6 = 73 and still delivered.
TEST_F(Deferral, ALineIsGivenUpAfter75Seconds) {
  bo.Say("too old");
  network.RunFor(6'000);
  bo.Say("just in time");
  network.RunFor(73'000);
  Announce();
  network.RunFor(10'000);
  EXPECT_THAT(journal.Take("GrpData"), ElementsAre("GrpData just in time 1"));
}

TEST_F(Deferral, WhatWaitsIsDroppedWhenItsSenderGoes) {
  bo.Say("never");
  bo.Call("Ada");
  network.Settle();
  // Bo is already unknown to the session, yet this second notice must still clear what was kept
  // for him. The same Bo returns at once and gets none of it back, even after 10 seconds, far
  // longer than a delivery takes.
  Vanish();
  Announce();
  network.RunFor(10'000);
  EXPECT_THAT(journal.Take(), ElementsAre("AvatarNew Bo"));
}

}  // namespace
}  // namespace korvo::test
