// Group text, envelopes, redirects, and who may send what.
#include <tuple>

#include "netlib/transport/chnpost.h"
#include "tests/netlib/transport/system_faults.h"
#include "tests/netlib/transport/wire_fixture.h"
#include "tests/support/heap.h"

namespace korvo::test {
namespace {

// Longer than a batch, all that one receive takes.
constexpr size_t kLongBurst = os::Socket::kLargestBatch + 8;

// Given up at its last try, or taken along by a lost session: either way it reached nobody, and says so.
TEST_F(InScene, OurOwnLineThatIsNeverAcknowledgedComesBackAsUndelivered) {
  Say(Bytes("'anyone?' 00"));
  client.RunFor(70'000);
  EXPECT_THAT(client.Events(), testing::Contains("said 11 flags 8 kind 32 anyone?$"));

  Say(Bytes("'still there?' 00"));
  const FailingCalls downed(SystemCall::kReceiveBatch, ENETDOWN, 21);
  EXPECT_THAT(client.Events(), ElementsAre("lost error -2030", "said 11 flags 8 kind 32 still there?$"));
}

TEST_F(InScene, OurOwnLineIsResentUntilAcknowledgedAndOnlyThenShown) {
  Say(Bytes("'hi' 00"));
  const std::string envelope = server.TakeLast();
  EXPECT_THAT(envelope, Is("0D ???? 00 12 00000011 00000040 'hi' 00"));
  stranger.Answer(envelope, "0E SSSS");
  client.RunFor(2600);
  EXPECT_THAT(server.Take(), ElementsAre(envelope));
  EXPECT_THAT(client.Events(), IsEmpty());

  for (int repeat = 0; repeat < 2; ++repeat) server.Answer(envelope, "0E SSSS");
  client.RunFor(2600);
  EXPECT_THAT(client.Events(), ElementsAre("said 11 flags 0 kind 32 hi$"));
  EXPECT_THAT(server.Take(), IsEmpty());

  Say(Bytes("'b' 00"));  // written where the acknowledged envelope was
  EXPECT_THAT(server.TakeLast(), Is("0D ???? 00 12 00000011 00000040 'b' 00"));
}

TEST_F(InScene, OtherKindsAreMarkedAndLongDataIsCut) {
  chngrpSndData(session, kWireScene, kWireGroup, 1, std::string(600, 'x'));
  EXPECT_THAT(server.TakeLast(),
              testing::AllOf(Is("0D ???? 00 12 00000011 00000040 00 01 'xx' ..."), SizeIs(548)));
}

// A datagram longer than the largest that is received would arrive cut; it is dropped whole, not taken in
// part.
TEST_F(InScene, ALineInADatagramTooLongToReceiveIsDroppedWhole) {
  client.Meet(server, bo);
  const std::string head = Bytes("12 00000022 00000040");
  for (const size_t size : {kMaxDatagram, kMaxDatagram + 1, size_t{30'000}}) {
    server.SendBytes(head + std::string(size - head.size(), 'x'));
    const std::vector<std::string> events = client.Events();
    if (size == kMaxDatagram) {
      ASSERT_THAT(events, ElementsAre(testing::StartsWith("said 22")));
      EXPECT_EQ(events[0].size(), std::string("said 22 flags 1 kind 32 $").size() + size - head.size());
    } else {
      EXPECT_THAT(events, IsEmpty()) << size;
    }
  }
}

// More than one batch arrives at once, a pump hands over only part of it, and a send reads on before the rest
// is handled: every line is acknowledged as it is read, and handled once, in the order in which it came.
TEST_F(InScene, LinesThatWaitAcrossReadsKeepTheirOrder) {
  client.Meet(server, bo);
  const auto send = [&](size_t first, size_t count) {
    for (size_t line = first; line < first + count; ++line) {
      server.Send(Format("0D %04zX 00 12 00000022 00000040 '%04zX'", line + 1, line));
    }
  };
  send(0, kLongBurst);
  chnEvtReceive(session, 0);
  send(kLongBurst, 5);
  library.clock.Advance(1);
  Say(Bytes("'x' 00"));
  std::vector<std::string> expected;
  std::vector<std::string> acks;
  for (size_t line = 0; line < kLongBurst + 5; ++line) {
    expected.push_back(Format("said 22 flags 1 kind 32 %04zX$", line));
    acks.push_back(Format("0E%04zX", line + 1));
  }
  EXPECT_EQ(client.Events(), expected);
  std::vector<std::string> sentAcks;
  for (const std::string& ack : server.Take(PKT_ACK)) sentAcks.push_back(Hex(ack));
  EXPECT_EQ(sentAcks, acks);
}

// An envelope too short to name its sequence is not acknowledged, and is dropped, as an empty datagram is.
TEST_F(InScene, OnlyAnEnvelopeThatNamesItsSequenceIsAcknowledged) {
  client.Meet(server, bo);
  client.Events();
  server.Send("0D");
  server.Send("0D 01");
  server.SendBytes("");
  server.Send("0D 0102 00 12 00000022 00000040 'hi'");
  EXPECT_THAT(client.Events(), ElementsAre("said 22 flags 1 kind 32 hi$"));
  EXPECT_THAT(server.Take(PKT_ACK), ElementsAre(Is("0E 0102")));
}

TEST_F(InScene, SequencesSkipZeroWhenTheyWrap) {
  for (int i = 0; i < 65536; ++i) {
    chnsessReqSceneList(session, kWireContext);
    chnsessCancelSceneList(session);
    ASSERT_NE(PacketReader(server.TakeLast()).skip(5).u16(), 0);
  }
}

TEST_F(InScene, ARepeatedEnvelopeIsAcknowledgedButHandledOnlyAfterNinetyQuietSeconds) {
  client.Meet(server, bo);
  const auto heardAfter = [&](os::Ticks pause, UdpHost& sender) {
    client.RunFor(pause);
    sender.Send("0D 0102 00 12 00000022 00000040 'hi'");
    const size_t heard = client.Events().size();
    EXPECT_THAT(sender.Take(PKT_ACK), ElementsAre(Is("0E 0102")));
    return heard;
  };
  EXPECT_EQ(heardAfter(0, server), 1u);
  EXPECT_EQ(heardAfter(0, bo), 1u);
  EXPECT_EQ(heardAfter(89'000, server), 0u);
  EXPECT_EQ(heardAfter(89'000, server), 0u);
  EXPECT_EQ(heardAfter(94'000, server), 1u);
}

TEST_F(InScene, TheFlagsOfALineTellHowItCame) {
  client.Meet(server, bo);
  server.Send("12 00000022 00000040 'all'");
  server.Send("37 00000022 00000040 00 05 'raw'");
  server.Send("12 00000022 00000040 00");
  server.Send("3A 00000022 00000011 12 00000022 00000040 'relayed'");
  bo.Send("12 00000022 00000040 'direct' 00");
  EXPECT_THAT(client.Events(), ElementsAre("said 22 flags 1 kind 32 all$", "said 22 flags 3 kind 5 raw",
                                           "said 22 flags 1 kind 32 $", "said 22 flags 5 kind 32 relayed$",
                                           "said 22 flags 5 kind 32 direct$"));
}

// Once handled, lines that waited together give their texts back, but for the few whose rooms serve the next.
TEST_F(InScene, LinesThatWaitedTogetherLeaveLittleMemoryBehindOnceHandled) {
  client.Meet(server, bo);
  client.Events();
  const std::string line = "12 00000022 00000040 '" + std::string(3000, 'x') + "'";
  const long long before = HeapInUse();
  for (int round = 0; round < 8; ++round) {
    for (int i = 0; i < 20; ++i) server.Send(line);
    while (chnEvtReceive(session, 100) > 0) {
    }
  }
  EXPECT_THAT(client.Events(), SizeIs(160));
  EXPECT_LT(HeapInUse() - before, 256 * 1024);
}

// At every pump, a burst longer than a batch is handed over in part from the queue and in part from the
// batch. Each room that a handed over datagram leaves goes back where rooms of its kind serve, so that none
// of a largest datagram's size comes to wait in the queue, pump after pump.
TEST_F(InScene, BurstsLongerThanABatchLeaveTheirRoomsAsTheyWerePumpAfterPump) {
  client.Meet(server, bo);
  client.Events();
  const auto burst = [&] {
    for (size_t line = 0; line < kLongBurst; ++line) server.Send("12 00000022 00000040 'x'");
    return client.Events().size();
  };
  for (int round = 0; round < 3; ++round) burst();
  const long long before = HeapInUse();
  for (int round = 0; round < 40; ++round) ASSERT_EQ(burst(), kLongBurst) << round;
  EXPECT_LT(HeapInUse() - before, 128 * 1024);
}

// A pump hands a few datagrams over, but its poll reads all that has come: an envelope behind a burst longer
// than a batch is acknowledged at the first pump, while the lines before it still wait.
TEST_F(InScene, AnEnvelopeBehindALongBurstIsAcknowledgedAtTheFirstPump) {
  client.Meet(server, bo);
  client.Events();
  for (size_t line = 0; line < kLongBurst; ++line) server.Send("12 00000022 00000040 'x'");
  server.Send("0D 0102 00 12 00000022 00000040 'hi'");
  chnEvtReceive(session, 1);
  EXPECT_THAT(server.Take(PKT_ACK), ElementsAre(Is("0E 0102")));
  EXPECT_THAT(client.Events(), SizeIs(kLongBurst + 1));
}

// A handler that leaves its mark on the records that it is handed, and on every field of a line.
std::vector<std::string> leftovers;  // what a record brought from before it was taken again
CSHandle scribbled = 0;              // the session whose records they are
void Scribble(chnEvtId id, chnEvent& event) {
  if (event.retryCount != 0 || event.retryHandler != nullptr) leftovers.push_back(Format("retry in %u", id));
  event.retryCount = 9;
  event.retryHandler = Scribble;
  if (chnGroupData* line = std::get_if<chnGroupData>(&event.payload)) {
    if (line->session != scribbled || line->groupId != kWireGroup) leftovers.push_back("line's ids");
    *line = {{0x99, 0x99, 0x99, 0xFF, 0x99}, "left behind"};
  }
}

// Records of handled events serve the next ones whatever their kinds, as new records: a line taken into one
// that held a whisper of another kind, or news of a member, brings nothing of it, nor of what a handler left.
TEST_F(InScene, RecordsUsedAgainBringNothingOfTheirEarlierEvents) {
  client.Meet(server, bo);
  leftovers.clear();
  scribbled = session;
  for (uint32_t id = CHNEVT_SESSION_LOST; id <= CHNEVT_HUB_MESSAGE; ++id)
    chnEvtSetHandler(session, id, Scribble);
  for (int round = 0; round < 3; ++round) {
    bo.Send("12 00000022 00000040 00 05 'a whisper of another kind'");
    server.Send("38 00000000 00000040 00000000 00 01 00000022");
    server.Send("12 00000022 00000040 00");
    server.Send("38 00000000 00000040 00000000 01 00000022 00000000 00");
    server.Send("12 00000022 00000040 'all'");
    EXPECT_THAT(client.Events(),
                ElementsAre("said 22 flags 5 kind 5 a whisper of another kind", "member 40 22 out",
                            "said 22 flags 1 kind 32 $", "member 40 22 in", "said 22 flags 1 kind 32 all$"))
        << round;
  }
  EXPECT_THAT(leftovers, IsEmpty());
  // And the next line is taken into a record as it would be into a new one.
  const chnGroupData& next = chnsessAddGroupData(*chnsessFromHandle(session));
  const chnGroupData fresh;
  EXPECT_EQ(std::tie(next.session, next.groupId, next.senderId, next.flags, next.kind, next.bytes),
            std::tie(fresh.session, fresh.groupId, fresh.senderId, fresh.flags, fresh.kind, fresh.bytes));
}

TEST_F(InScene, AWhisperGoesStraightToTheMemberWhoseAddressStaysHis) {
  client.Meet(server, bo);
  EXPECT_EQ(chngrpSndWhisper(session, kWireScene, kWireOther, kWireGroup, ' ', "psst"), 0);
  const std::string envelope = bo.TakeLast();
  EXPECT_THAT(envelope, Is("0D ???? 00 12 00000011 00000040 'psst'"));
  bo.Answer(envelope, "0E SSSS");
  EXPECT_THAT(client.Events(), ElementsAre("said 11 flags 4 kind 32 psst$"));

  chnavReqAttributes(session, kWireScene, kWireSelf, kWireContext, kAttrIpAddress);
  server.Answer(server.TakeLast(), "17 00000000 SSSS 1D 00000070 00000011 01 0A000001 0FA0");
  EXPECT_THAT(client.Events(), ElementsAre("address 11 a000001"));
}

TEST_F(InScene, AWhisperToARelayedClientGoesThroughTheServer) {
  client.Meet(server, bo, 103, 48);
  chngrpSndWhisper(session, kWireScene, kWireOther, kWireGroup, ' ', "psst");
  const std::string envelope = server.TakeLast();
  EXPECT_THAT(envelope, Is("0D ???? 00 3A 00000011 00000022 12 00000011 00000040 'psst'"));
  server.Answer(envelope, "0E SSSS");
  EXPECT_THAT(client.Events(), ElementsAre("said 11 flags 4 kind 32 psst$"));
}

TEST_F(InScene, AWhisperThatCannotBeSentFails) {
  client.Meet(server, bo, 102);
  server.Send("12 00000033 00000040 'from a member not yet described'");
  client.Pump();
  for (const uint32_t target : {0x22, 0x33, 0x44}) {
    EXPECT_EQ(chngrpSndWhisper(session, kWireScene, target, kWireGroup, ' ', "psst"), kChnFailure) << target;
  }
  EXPECT_THAT(bo.Take(), IsEmpty());
}

TEST_F(InScene, AStrangersMembershipsWaitForHisAnnouncement) {
  server.Send("38 00000000 00000040 00000000 02 00000011 00000000 00000033 00000000 00");
  server.Send("38 00000000 00000041 00000000 01 00000033 00000000 01 00000033");
  EXPECT_THAT(client.Events(), ElementsAre("member 40 11 in"));
  const std::string request = server.TakeLast();
  EXPECT_THAT(request, Is("16 00000005 ???? 1D 00000070 00000033 03 1E 04 01"));
  server.Answer(request, "17 00000000 SSSS 1D 00000070 00000033 03 02'cy' 1E 04 11000000");
  server.Send("38 00000000 00000040 00000000 00 01 00000033");
  EXPECT_THAT(client.Events(), ElementsAre("new 33 cy$", "member 40 33 in", "member 40 33 out"));
}

TEST_F(InScene, CancellingAJoinLeavesALeaveAlone) {
  chngrpSndLeave(session, kWireScene, 0x41);
  const std::string leave = server.TakeLast();
  EXPECT_THAT(leave, Is("1D 00000011 ???? 08 00000041 00000000 00000000"));
  chngrpReqJoin(session, kWireScene, 0x41, kWireContext, 1);
  EXPECT_THAT(server.Take(), ElementsAre(Is("0C 00000011"), Is("1D ...")));
  chngrpCancelJoin(session, kWireScene, 0x41);
  client.RunFor(2600);
  EXPECT_THAT(server.Take(), ElementsAre(leave));
  server.Answer(leave, "1E 00000070 SSSS 08 00000041 00000000");
  EXPECT_THAT(client.Events(), IsEmpty());
}

TEST_F(InScene, OnlyServersMaySendServerPacketsAndNobodyMaySpeakAsUs) {
  client.Meet(server, bo);
  chngrpSndWhisper(session, kWireScene, kWireOther, kWireGroup, ' ', "an envelope pending to bo");
  const std::string forgeries[] = {
      "09 04 15 00000005",
      "0A 00000011 0000 12" + Hex(stranger.address()),
      "07 00000070 00 00 00 00 01 00000022 00 00",
      "34 00000000 00000070 00000001 00000001 00000001 00 01 00000022",
      "37 00000022 00000040 'x'",
      "38 00000000 00000040 00000000 00 01 00000022",
      "3A 00000022 00000011 12 00000022 00000040 'x'",
      "3B 00000070 00000000 00000041 00000001 01'x' 00",
      "3C 00000070 00000000 00000040",
      "83 00000000 'S' 'x'",
      "12 00000011 00000040 'x'",
      "0B 00000011 'x'",
      "04 00000011 16",
      "1F 00000011 00000070 16 00000099 0001 01'x' 0000",
      "20 00000011 00000070 00000099 'x'",
  };
  int sequence = 0;
  for (const std::string& forgery : forgeries) {
    for (UdpHost* sender : {&bo, &stranger}) {
      for (int repeat = 0; repeat < 5; ++repeat) sender->Send(forgery);
      sender->Send(Format("0D %04X 00", ++sequence) + forgery);
    }
    EXPECT_THAT(client.Events(), IsEmpty()) << forgery;
  }
  server.Send("3A 00000022 00000011 12 00000011 00000040 'relayed, but not ours'");
  EXPECT_THAT(client.Events(), IsEmpty());
  Say("still to the server");
  EXPECT_THAT(server.Take(PKT_RELIABLE), SizeIs(1));
}

TEST_F(InScene, RedirectingTheKeepAliveMovesTheGroupRoutesButNotThePosition) {
  UdpHost chatServer;
  server.Send("0A 00000011 0000 43" + Hex(stranger.address()));
  server.Send("0A 00000011 0000 0C" + Hex(chatServer.address()));
  client.RunFor(6100);
  Say("hi");
  chngrpReqList(session, kWireScene, kWireContext);
  chnavSndPosition(session, kWireScene, 0, {});
  EXPECT_THAT(chatServer.Take(), ElementsAre(Is("0C 00000011"), Is("0D ..."), Is("1C ...")));
  EXPECT_THAT(server.Take(), ElementsAre(Is("15 00000005"), Is("06 ...")));
  chatServer.Send("3C 00000070 00000000 00000041");
  EXPECT_THAT(client.Events(), ElementsAre("group-gone 41"));
}

TEST_F(LoggedIn, AListThatIsRedirectedBetweenItsPartsIsAskedForInAnEnvelope) {
  UdpHost other;
  chnsessReqSceneList(session, kWireContext);
  const std::string request = server.TakeLast();
  server.Answer(request, "17 00000000 SSSS 14 00000002 01 00000070 00000001 01'a'");
  server.Answer(request, "0A 00000005 SSSS 16" + Hex(other.address()));
  EXPECT_THAT(client.Events(), ElementsAre("scenes of 2, 70 1 a"));
  EXPECT_THAT(other.Take(), ElementsAre(Is("0D ???? 00" + Hex(request))));
  other.Answer(request, "17 00000000 SSSS 14 00000002 01 00000071 00000003 01'b'");
  EXPECT_THAT(client.Events(), ElementsAre("scenes of 2, 71 3 b"));
}

TEST_F(LoggedIn, ARedirectedRequestIsRepeatedAtOnceAndAnsweredFromThere) {
  UdpHost sceneServer;
  chnsessOpenScene(session, kWireContext, true, "plaza", "ada", "", "");
  const std::string request = server.TakeLast();
  server.Answer(request, "0A 00000005 SSSS 01" + Hex(sceneServer.address()));
  server.Answer(request, "02 00000000 SSSS 00000099 00000099");
  EXPECT_THAT(client.Events(), IsEmpty());
  EXPECT_THAT(sceneServer.Take(), ElementsAre(request));

  sceneServer.Answer(request, "02 00000000 SSSS 00000011 00000070");
  EXPECT_THAT(client.Events(), ElementsAre("scene 70 11"));
  chnavSndPosition(session, kWireScene, 0, {});
  EXPECT_THAT(sceneServer.Take(), ElementsAre(Is("06 ...")));
}

}  // namespace
}  // namespace korvo::test
