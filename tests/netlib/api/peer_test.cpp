/*
 * Runs calls between Ada and Bo, two sessions of the same library that talk through the test
 * server. Ring brings a call as far as Bo's side, Connect also has him accept it, and both empty
 * the journals they check, so a test sees the events after that point. Some tests run once for
 * each form in which the server can describe the two clients, the others with the direct form.
 * Where a message could not come about by itself, it is injected into Ada's network layer.
 */
#include "tests/netlib/api/in_scene.h"

namespace korvo::test {
namespace {

enum class Form { kDirect, kRelayed, kVersion102 };
// Looked up by a form's position in the list of test parameters, so the enumeration, these names
// and that list have to keep the same order.
constexpr const char* kFormNames[] = {"Direct", "Relayed", "Version102"};

constexpr uint8_t kRelayedClientType = 33;
constexpr int32_t kCardExchange = 2;

CSHandle TagObjectWith(CSHandle session, const char* tag, const std::string& text) {
  const CSHandle object = csTagObjCreate(session);
  // The text goes in as an address turned into a number. The buffer is built before this function
  // returns, while the string is certain to exist.
  const CSTagAttribute attribute{tag, CSTagText, reinterpret_cast<uintptr_t>(text.c_str())};
  csTagObjAddAttribute(object, &attribute);
  csTagObjBuildBuffer(object);
  return object;
}

/** Ada and Bo, each of whom the server describes to the other as a client that needs the form. */
class Calls : public InScene {
 protected:
  void SetUp() override { Meet(Form::kDirect); }

  void Meet(Form form) {
    server::Disguise disguise;
    if (form == Form::kRelayed) disguise.clientType = kRelayedClientType;
    if (form == Form::kVersion102) disguise.clientVersion = 102;
    // Set before anybody enters, so that the description is in place when the server first tells
    // one member about the other.
    network.script().disguises = {{"Ada", disguise}, {"Bo", disguise}};
    network.script().onPacket = [this](std::string_view packet) {
      if (chnpackType(chnpackMessage(packet)) == PKT_RELAY) ++relayed;
    };
    InScene::SetUp();
    Welcome(bo);
    // Welcome empties Ada's journal only, and Ring compares the whole content of Bo's.
    bosJournal.Take();
  }

  // An ASSERT inside a helper ends the helper, not the test, so the tests wrap Ring and Connect in
  // ASSERT_NO_FATAL_FAILURE.
  void Ring(int32_t parameter = 1) {
    ASSERT_TRUE(ada.Call("Bo", parameter));
    network.Settle();
    ASSERT_THAT(bosJournal.Take(), ElementsAre("PeerRing " + std::to_string(parameter)));
  }

  void Connect(int32_t parameter = 1) {
    Ring(parameter);
    ASSERT_TRUE(bo.Answer(CSPeerAccept));
    network.Settle();
    ASSERT_THAT(journal.Take(), ElementsAre("PeerCall 1"));
  }

  void SendTagObject(CSHandle object) {
    csPeerSetOutTagObj(ada.peer(), object);
    ASSERT_EQ(csPeerSndData(ada.peer(), CSPeerTagObj), 0);
  }

  TestMember bo{network, "Bo"};
  Journal bosJournal{bo.session()};
  int relayed = 0;
};

class CallsInEachForm : public Calls, public testing::WithParamInterface<Form> {
 protected:
  void SetUp() override { Meet(GetParam()); }
  // Makes sure that a test took the path it is named after: packets are relayed in the relayed
  // form and in no other.
  void TearDown() override { EXPECT_EQ(relayed > 0, GetParam() == Form::kRelayed); }
};

TEST_P(CallsInEachForm, TwoMembersTalkAndOneHangsUp) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  EXPECT_EQ(csPeerGetPartner(bo.peer()), bo.Avatar("Ada"));
  ada.SayPrivately("hello\nBo");
  network.Settle();
  bo.SayPrivately("hi");
  network.Settle();
  EXPECT_THAT(bo.Heard(), ElementsAre("hello\r\nBo"));
  EXPECT_THAT(ada.Heard(), ElementsAre("hi"));
  journal.Take();
  bosJournal.Take();

  bo.HangUp();
  // More than a minute passes to show that nothing further follows. The caller's peer is deleted,
  // while Bo, who hung up, gets no event and keeps an idle peer.
  network.RunFor(61'000);
  EXPECT_THAT(journal.Take(), ElementsAre("PeerHangup 1", "PeerPreDelete"));
  EXPECT_THAT(bosJournal.Take(), IsEmpty());
  EXPECT_EQ(csPeerGetState(bo.peer()), CSPeerIdle);
}

TEST_P(CallsInEachForm, ADeniedOrDeferredCallEndsForTheCallerOnly) {
  for (const int32_t parameter : {1, kCardExchange}) {
    for (const CSPeerAnswer answer : {CSPeerDeny, CSPeerTryLater}) {
      ASSERT_NO_FATAL_FAILURE(Ring(parameter));
      bo.Answer(answer);
      network.Settle();
      EXPECT_THAT(journal.Take(), ElementsAre("PeerCall " + std::to_string(answer), "PeerPreDelete"));
      // Bo's peer has to be idle again, as the next round rings it anew.
      EXPECT_EQ(csPeerGetState(bo.peer()), CSPeerIdle);
    }
  }
}

TEST_P(CallsInEachForm, AnUnansweredCallTimesOutAndStopsRinging) {
  ASSERT_NO_FATAL_FAILURE(Ring());
  // The call gives up after 30 seconds: nothing has happened at 29, and at 30.5 both sides have
  // been told.
  network.RunFor(29'000);
  EXPECT_THAT(journal.Take(), IsEmpty());
  network.RunFor(1'500);
  EXPECT_THAT(journal.Take(), ElementsAre("PeerCall -140", "PeerPreDelete"));
  EXPECT_THAT(bosJournal.Take(), ElementsAre("PeerHangup 1", "PeerPreDelete"));
}

TEST_P(CallsInEachForm, ACardOfSeveralPiecesArrivesWhole) {
  ASSERT_NO_FATAL_FAILURE(Connect(kCardExchange));
  // The text consists of running positions, so pieces that were swapped, lost or doubled would not
  // compare equal.
  std::string interests;
  while (interests.size() < 1'174) interests += std::to_string(interests.size());
  interests.resize(1'174);
  SendTagObject(TagObjectWith(session, "In", interests));  // 1,200 bytes in all
  network.RunFor(2'000);
  EXPECT_THAT(bosJournal.Take(), ElementsAre("PeerData (tags) 1"));
  const CSHandle card = csPeerGetInTagObj(bo.peer());
  ASSERT_EQ(csTagObjParseBuffer(card), 0);
  // Only a card that travelled as text is given this mark.
  EXPECT_EQ(csTagObjFindTag(card, "Content", CSTagText) != nullptr, GetParam() == Form::kVersion102);
  EXPECT_EQ(reinterpret_cast<const char*>(csTagObjFindTag(card, "In", CSTagText)->value), interests);
}

INSTANTIATE_TEST_SUITE_P(, CallsInEachForm, testing::Values(Form::kDirect, Form::kRelayed, Form::kVersion102),
                         [](const testing::TestParamInfo<Form>& form) { return kFormNames[form.index]; });

TEST_F(Calls, TwelveHundredBytesCrossInThreePieces) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  // 1,174 characters make a buffer of 1,200 bytes, which splits into 523 + 523 + 154. The network
  // does not run after this, so the pieces are still waiting in Ada's session.
  SendTagObject(TagObjectWith(session, "In", std::string(1'174, 'x')));

  constexpr size_t kPieceHead = 21;
  std::vector<size_t> sizes;
  const auto notePiece = [&](const chnSendRecord& record) {
    const std::string_view message = chnpackMessage(record.packet);
    if (chnpackType(message) == PKT_PEER_DATA) sizes.push_back(message.size() - kPieceHead);
    // False means "not found", so the search goes on through the remaining records.
    return false;
  };
  const chnsessSession& outgoing = *chnsessFromHandle(net());
  outgoing.pending.Find(notePiece);
  // Not all pieces are handed on at once; those held back are counted after the pending ones.
  for (const chnSendRecord& record : outgoing.held) notePiece(record);
  EXPECT_THAT(sizes, ElementsAre(523, 523, 154));
}

TEST_F(Calls, RingingEndsByItself) {
  csSetRingTimeout(5);
  ASSERT_NO_FATAL_FAILURE(Ring(0xFFFF));
  network.RunFor(5'000);
  // The entry has no value here, whereas a hangup that comes from the caller is noted as
  // "PeerHangup 1".
  EXPECT_THAT(bosJournal.Take(), ElementsAre("PeerHangup", "PeerPreDelete"));
}

TEST_F(Calls, OnlyAForcedCallReplacesTheOneUnderWay) {
  ASSERT_NO_FATAL_FAILURE(Ring());
  network.RunFor(20'000);
  EXPECT_EQ(csPeerReqCall(ada.peer(), 7, 0), -1);
  EXPECT_EQ(csGetLastError(ada.peer()), CSErrPending);
  EXPECT_EQ(csPeerReqCall(ada.peer(), 7, 1), 0);
  // 40 seconds after the first call but only 20 after the second: Ada's journal stays empty
  // because the timeout is counted from the forced call.
  network.RunFor(20'000);
  EXPECT_THAT(bosJournal.Take(), ElementsAre("PeerHangup 1", "PeerPreDelete", "PeerRing 7"));
  EXPECT_THAT(journal.Take(), IsEmpty());
}

TEST_F(Calls, TheTimerOfACallThatWasHungUpDoesNotEndTheNext) {
  ASSERT_NO_FATAL_FAILURE(Ring());
  ada.HangUp();
  network.RunFor(20'000);
  csPeerReqCall(ada.peer(), 1, 0);
  // The first call's 30 seconds run out during this wait, 10 seconds into it, and must not touch
  // the second call.
  network.RunFor(20'000);
  EXPECT_EQ(csPeerGetState(ada.peer()), CSPeerCalling);
}

TEST_F(Calls, OwnDataAreShownOnceAndAsWhatTheyAre) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ada.SayPrivately("acknowledged");
  network.Settle();
  csPeerSetOptResponse(session, 1);
  SendTagObject(TagObjectWith(session, "In", "looms"));
  ada.SayPrivately("at once");
  // The first entry is from the text sent before the option was set. The second belongs to the tag
  // object: the journal asks for the type, still finds text and writes the old text again.
  EXPECT_THAT(journal.Take(),
              ElementsAre("PeerData acknowledged", "PeerData acknowledged", "PeerData at once"))
      << "the echo of a tag object leaves the type of the text before it";
  network.Settle();
  EXPECT_THAT(journal.Take(), IsEmpty());
}

TEST_F(Calls, TheEchoOfOwnDataLeavesTheTypeOfWhatCameIn) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  csPeerSetOptResponse(session, 1);
  const CSHandle card = TagObjectWith(bo.session(), "In", "looms");
  for (const CSPeerDataType received : {CSPeerText, CSPeerTagObj}) {
    if (received == CSPeerText) {
      bo.SayPrivately("from Bo");
    } else {
      csPeerSetOutTagObj(bo.peer(), card);
      csPeerSndData(bo.peer(), CSPeerTagObj);
    }
    network.Settle();
    ASSERT_EQ(csPeerGetInDataType(ada.peer()), received);
    for (const CSPeerDataType sent : {CSPeerText, CSPeerTagObj}) {
      SCOPED_TRACE(testing::Message() << "received " << received << ", sent " << sent);
      csPeerSetOutText(ada.peer(), "from Ada");
      csPeerSetOutTagObj(ada.peer(), TagObjectWith(session, "In", "echo"));
      ASSERT_EQ(csPeerSndData(ada.peer(), sent), 0);
      // The echo must not change the type, though the text and the tag object themselves are
      // replaced by Ada's own, as the checks after the loop show.
      EXPECT_EQ(csPeerGetInDataType(ada.peer()), received);
    }
    EXPECT_STREQ(csPeerGetInText(ada.peer()), "from Ada");
    const CSHandle echoed = csPeerGetInTagObj(ada.peer());
    ASSERT_EQ(csTagObjParseBuffer(echoed), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(csTagObjFindTag(echoed, "In", CSTagText)->value), "echo");
  }
}

TEST_F(Calls, ACallEndsWhenThePartnerLeaves) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  Inject(CHNEVT_AVATAR_GONE, chnAvatarGone{{.session = net(), .avatarId = bo.id()}});
  // The avatar is deleted last, so handlers of the earlier events can still ask for its name.
  EXPECT_THAT(journal.Take(),
              ElementsAre("PeerPartnerLeft", "PeerPreDelete", "GrpMemberLeft Bo", "AvatarPreDelete Bo"));
}

TEST_F(Calls, NobodyButThePartnerCanAnswerTalkOrHangUp) {
  const uint32_t eve = AddBot("Eve");
  network.Settle();
  bosJournal.Take();
  ASSERT_NO_FATAL_FAILURE(Ring());
  journal.Take();
  // The number of a call is the handle of the peer that takes part in it, which is why the handles
  // can be used in the injected messages.
  const auto adasId = static_cast<uint32_t>(ada.peer()), bosId = static_cast<uint32_t>(bo.peer());
  // Comes before Bo's own answer, while the call is still open to one. Only his may produce the
  // "PeerCall 1" below.
  Inject(CHNEVT_PEER_CALL_REPLY, chnPeerCallReply{net(), eve, 1, adasId, kAnswerAccept});
  bo.Answer(CSPeerAccept);
  network.Settle();
  Inject(CHNEVT_PEER_DATA,
         chnPeerData{.session = net(), .senderId = eve, .ownCallId = adasId, .bytes = "forged"});
  // The injected messages are wrong in different ways: Eve is not the partner, and this one
  // carries the number of Bo's call instead of Ada's.
  Inject(CHNEVT_PEER_DATA,
         chnPeerData{.session = net(), .senderId = ada.id(), .ownCallId = bosId, .bytes = "astray"});
  Inject(CHNEVT_PEER_HANGUP, chnPeerHangup{net(), eve, bosId});
  Inject(CHNEVT_PEER_RING,
         chnPeerRing{net(), bo.id(), 1, bosId, csSceneGetId(csSessionGetCurrentScene(session))});
  // Shows that the call has survived what was injected and still delivers the partner's words.
  bo.SayPrivately("real");
  network.Settle();
  EXPECT_THAT(journal.Take(), ElementsAre("PeerCall 1", "PeerData real 1"));
  EXPECT_THAT(bo.Heard(), IsEmpty());
}

TEST_F(Calls, ThePartnerMustBeAnotherAvatarOfTheSameSession) {
  const CSHandle peer = csPeerCreate(session);
  const CSHandle me = csSessionGetMyAvatar(session);
  EXPECT_EQ(csPeerSetPartner(peer, me), -1);
  EXPECT_EQ(csGetLastError(me), CSErrBadArgument);
  // This handle stands for Ada as Bo's session knows her, so it belongs to a different session
  // than the peer.
  EXPECT_EQ(csPeerSetPartner(peer, bo.Avatar("Ada")), -1);
  EXPECT_EQ(csGetLastError(peer), CSErrBadArgument);
  // Both attempts failed, so the peer has no partner and cannot call.
  EXPECT_EQ(csPeerReqCall(peer, 1, 0), -1);
}

}  // namespace
}  // namespace korvo::test
