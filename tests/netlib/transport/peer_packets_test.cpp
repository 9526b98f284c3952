// Private calls: direct, relayed, and with clients of version 102.
#include "netlib/transport/chnavcard.h"
#include "tests/netlib/transport/wire_fixture.h"

namespace korvo::test {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::StartsWith;

// The two ids differ so that an exchanged pair shows in the bytes.
constexpr uint32_t kOurCall = 0xAA;
constexpr uint32_t kTheirCall = 0xBB;

class Peers : public InScene {
 protected:
  int32_t Call(uint16_t parameter, uint32_t partner = kWireOther) {
    return chnchatReqCall(session, kWireScene, partner, kOurCall, parameter);
  }
  int32_t SendData(uint32_t theirCall, uint8_t kind, std::string_view data) {
    return chnchatSndData(session, kWireScene, kWireOther, kOurCall, theirCall, kind, data);
  }

  /** Acknowledges envelopes for as long as each brings exactly one more. */
  std::vector<std::string> TakeOneByOne(UdpHost& host) {
    std::vector<std::string> envelopes;
    for (;;) {
      client.RunFor(200);
      const auto arrived = host.Take(PKT_RELIABLE);
      // A sender that runs ahead brings two envelopes at once. They end the loop without being
      // kept, so the caller's expected list comes up short and the test fails.
      if (arrived.size() != 1) return envelopes;
      envelopes.push_back(arrived[0]);
      host.Answer(arrived[0], "0E SSSS");
    }
  }

  /** Has an old client ring, and returns the id that was made up for its call. */
  uint32_t OldCallFromBo(const char* subKind, int channel) {
    bo.Send(Format("04 00000022 %s '2\nbo\n\n\n\n\n0\n'", subKind));
    const auto events = client.Events();
    // An old ring carries no call id, so the third word of the event is the only place to learn
    // it.
    EXPECT_THAT(events, ElementsAre(AllOf(StartsWith("ring 22 "), EndsWith(Format(" %d", channel)))));
    return static_cast<uint32_t>(ParseInt(Split(events.at(0), ' ').at(2), 16).value());
  }
};

TEST_F(Peers, SignalsAndTextGoBothWays) {
  client.Meet(server, bo);
  Call(0x0102);
  chnchatSndAnswer(session, kWireScene, kWireOther, kTheirCall, kOurCall, kAnswerLater);
  chnchatSndHangup(session, kWireScene, kWireOther, kOurCall);
  const auto signals = bo.Take();
  // All three signals are there in one take, none having waited for an acknowledgement. In the
  // answer the partner's call id comes first and our own second.
  EXPECT_THAT(signals, ElementsAre(Is("0D ???? 00 1F 00000011 00000070 16 000000AA 0102 04'ada'00 0000"),
                                   Is("0D ???? 00 1F 00000011 00000070 1F 000000BB 000000AA 0003 0000"),
                                   Is("0D ???? 00 1F 00000011 00000070 20 000000AA")));
  // Left unacknowledged, these would be resent and spoil the count of one envelope at a time
  // below.
  for (const std::string& signal : signals) bo.Answer(signal, "0E SSSS");
  SendData(kTheirCall, ' ', "hi");
  // Text of kind ' ' follows the call id directly, while data of kind 1 gets a head with its
  // length and piece number.
  EXPECT_THAT(TakeOneByOne(bo), ElementsAre(Is("0D ???? 02 20 00000011 00000070 000000BB 'hi'")));

  bo.Send("1F 00000022 00000070 16 000000BB 0007 03'bo'00 0000");
  bo.Send("1F 00000022 00000070 1F 000000AA 000000BB 0001 0000");
  bo.Send("20 00000022 00000070 000000AA 'ho'");
  bo.Send("1F 00000022 00000070 20 000000BB");
  // A hang-up from someone unknown brings no event, whereas a ring would.
  stranger.Send("1F 00000033 00000070 20 000000BB");
  EXPECT_THAT(client.Events(), ElementsAre("data 11 aa echo kind 32 hi$", "ring 22 bb 7", "answer 22 aa bb 1",
                                           "data 22 aa kind 32 ho$", "hang-up 22 bb"));
}

TEST_F(Peers, NobodyElsewhereMaySpeakAsAMemberWhoseAddressIsKnown) {
  client.Meet(server, bo);
  // A second loopback address: the packets carry a known member's id but come from another host.
  UdpHost elsewhere(os::kLoopbackHost + 1);
  elsewhere.client = server.client;
  const char* const messages[] = {
      "1F 00000022 00000070 16 000000BB 0007 03'bo'00 0000",
      "1F 00000022 00000070 1F 000000AA 000000BB 0001 0000",
      "1F 00000022 00000070 20 000000BB",
      "20 00000022 00000070 000000AA 'ho'",
      "04 00000022 16 '2\nbo\n\n\n\n\n0\n'",
      "0B 00000022 'ho'",
      "12 00000022 00000040 'psst' 00",
  };
  int sequence = 0;
  for (const char* message : messages) {
    elsewhere.Send(message);
    // The same message inside an envelope must not get through either. Each envelope has a new
    // sequence number, so none can be dropped as a mere repeat of an earlier one.
    elsewhere.Send(Format("0D %04X 00", ++sequence) + message);
    EXPECT_THAT(client.Events(), IsEmpty()) << message;
    // From the known address the same bytes do bring an event, which proves that the message
    // itself was well formed.
    bo.Send(message);
    EXPECT_THAT(client.Events(), SizeIs(1)) << message;
  }
}

TEST_F(Peers, DataGoesInPiecesOneAtATime) {
  client.Meet(server, bo);
  // 523 + 523 + 154 = 1200 = 0x4B0. With 25 bytes of heads a full envelope comes to 548 bytes.
  const std::string a(523, 'a'), b(523, 'b'), c(154, 'c');
  SendData(kTheirCall, 1, a + b + c);
  const std::string head = "0D ???? 02 20 00000011 00000070 000000BB 00 01 000004B0";
  EXPECT_THAT(TakeOneByOne(bo), ElementsAre(Is(head + "0000'" + a + "'"), Is(head + "0001'" + b + "'"),
                                            Is(head + "0002'" + c + "'")));
  EXPECT_THAT(client.Events(), ElementsAre("data 11 aa echo kind 1 " + a + b + c));
}

TEST_F(Peers, RelayedPiecesMakeRoomForTheRelayHead) {
  // With these arguments the data goes by way of the server, inside a 3A packet that names sender
  // and receiver.
  client.Meet(server, bo, 103, 33);
  SendData(kTheirCall, 1, std::string(1200, 'x'));
  const auto head = Is("0D ???? 02 3A 00000011 00000022 20 00000011 00000070 000000BB 00 01 000004B0 ...");
  // The 3A packet adds 9 bytes to the 25 of the direct form. Pieces shrink from 523 to 514 to
  // match, so the envelope stays at 548, and 514 + 514 + 172 = 1200.
  EXPECT_THAT(TakeOneByOne(server), ElementsAre(AllOf(head, SizeIs(34 + 514)), AllOf(head, SizeIs(34 + 514)),
                                                AllOf(head, SizeIs(34 + 172))));
  EXPECT_THAT(client.Events(), ElementsAre("data 11 aa echo kind 1 " + std::string(1200, 'x')));
}

TEST_F(Peers, AGapLosesOnlyItsOwnMessage) {
  client.Meet(server, bo);
  const auto afterPieces = [&](std::initializer_list<const char*> pieces) {
    for (const char* piece : pieces) bo.Send(Format("20 00000022 00000070 000000AA 00 01 %s", piece));
    return client.Events();
  };
  // Piece 2 after piece 0 spoils the message. The late piece 1 would bring it to exactly its 3
  // bytes, yet must not complete it.
  EXPECT_THAT(afterPieces({"00000003 0000'a'", "00000003 0002'c'", "00000003 0001'bc'"}), IsEmpty());
  // Pieces with no piece 0 before them have nothing to join.
  EXPECT_THAT(afterPieces({"00000002 0001'b'", "00000002 0002'c'"}), IsEmpty());
  // 1 + 8 bytes exceed the announced 2, so the message is dropped, not cut.
  EXPECT_THAT(afterPieces({"00000002 0000'a'", "00000002 0001'too long'"}), IsEmpty());
  // A new piece 0 replaces whatever was begun, here a message that announced FFFFFFFF bytes, and
  // collecting starts afresh.
  EXPECT_THAT(afterPieces({"FFFFFFFF 0000'a'", "00000002 0000'x'", "00000002 0001'y'"}),
              ElementsAre("data 22 aa kind 1 xy"));
}

TEST_F(Peers, ACallMakesAStrangerKnown) {
  stranger.Send("1F 00000033 00000070 16 000000BB 0001 03'cy'00 0000");
  EXPECT_THAT(client.Events(), ElementsAre("ring 33 bb 1"));
  const std::string request = server.TakeLast();
  // The ring is reported at once, and the client asks the server about the unknown caller
  // afterwards.
  EXPECT_THAT(request, Is("16 00000005 ???? 1D 00000070 00000033 1E 04 01"));
  // The reply brings no name: "cy" in the event below comes from the ring.
  server.Answer(request, "17 00000000 SSSS 1D 00000070 00000033 1E 04 11000000");
  EXPECT_THAT(client.Events(), ElementsAre("new 33 cy$"));
}

TEST_F(Peers, ACallWaitsForItsPartnersAddressUnlessItIsEndedFirst) {
  for (const uint32_t partner : {0x33, 0x34, 0x35}) {
    // Text from an unknown member makes the client ask the server about them. The call that
    // follows is accepted but held until the reply.
    server.Send(Format("12 %08X 00000040 'hi'", partner));
    client.Pump();
    const std::string request = server.TakeLast();
    EXPECT_EQ(Call(1, partner), 0);
    // One held call is cancelled and one hung up, while the call to 0x33 is left waiting.
    if (partner == 0x34) chnchatCancelCall(session, kWireScene, partner, 0);
    if (partner == 0x35) chnchatSndHangup(session, kWireScene, partner, kOurCall);
    // All three replies give the same address, so a call that should have been dropped would
    // arrive there too.
    server.Answer(request,
                  Format("17 00000000 SSSS 1D 00000070 %08X 1E 04 11000000 04 00000067 01", partner) +
                      Hex(bo.address()));
    client.Pump();
  }
  EXPECT_THAT(bo.Take(), ElementsAre(Is("0D ???? 00 1F 00000011 00000070 16 000000AA 0001 ...")));
}

TEST_F(Peers, WeCallAnOldClientWithOurShortCard) {
  client.Meet(server, bo, 102);
  Call(1);
  EXPECT_THAT(bo.Take(), ElementsAre(Is("0D ???? 00 04 00000011 16 '2\nada\n\n\n\n\n1800000000\n'")));
  // An old acceptance carries no call id. The client makes one up, seen below as five hex digits
  // starting with 272.
  bo.Send("04 00000022 17");
  const auto accepted = client.Events();
  ASSERT_THAT(accepted, ElementsAre(testing::MatchesRegex("answer 22 aa 272[0-9a-f]{2} 1")));
  const std::string id(Split(accepted[0], ' ').at(3));

  // The closing NUL is not sent: the 0B packet ends with "hi".
  SendData(static_cast<uint32_t>(ParseInt(id, 16).value()), ' ', Bytes("'hi' 00"));
  EXPECT_THAT(TakeOneByOne(bo), ElementsAre(Is("0D ???? 00 0B 00000011 'hi'")));
  bo.Send("0B 00000022 'ho'");
  bo.Send("04 00000022 1A");
  // 17, 1A and 18 are answers 1, 3 and 2. The refusal, 18, also ends the call and so brings two
  // events.
  bo.Send("04 00000022 18");
  EXPECT_THAT(client.Events(),
              ElementsAre("data 11 aa echo kind 32 hi$", "data 22 aa kind 32 ho$",
                          "answer 22 aa " + id + " 3", "answer 22 aa " + id + " 2", "hang-up 22 " + id));
}

TEST_F(Peers, OldClientsAreAnsweredByChannel) {
  client.Meet(server, bo, 102);
  // The last column lists the sub-kinds for later, deny, accept and hang-up. Deny and hang-up
  // share one on each channel, and 1C both rings and accepts on channel 2.
  const std::tuple<int, const char*, const char*> channels[] = {{1, "16", "1A 18 17 18"},
                                                                {2, "1C", "1B 11 1C 11"}};
  for (const auto& [channel, call, expected] : channels) {
    const uint32_t theirCall = OldCallFromBo(call, channel);
    for (const uint16_t answer : {kAnswerLater, kAnswerDeny, kAnswerAccept}) {
      // The hang-up below names only our call id, so the client must remember which channel went
      // with it. Adding the channel gives each round an id of its own.
      chnchatSndAnswer(session, kWireScene, kWireOther, theirCall, kOurCall + channel, answer);
    }
    chnchatSndHangup(session, kWireScene, kWireOther, kOurCall + channel);
    std::string subKinds;
    // 4 bytes of envelope and 5 of packet type and sender id come before the sub-kind.
    for (const std::string& envelope : bo.Take()) subKinds += envelope.substr(9);
    EXPECT_THAT(subKinds, Is(expected));
  }
}

TEST_F(Peers, ACardCrossesToAnOldClientInPiecesThatMayComeBackInAnyOrder) {
  client.Meet(server, bo, 102);
  const uint32_t theirCall = OldCallFromBo("1C", 2);
  chnchatSndAnswer(session, kWireScene, kWireOther, theirCall, kOurCall, kAnswerAccept);
  // Discards the acceptance, leaving only the card for the next take.
  bo.Take();
  chnavCardLines lines;
  // Each piece has room for 534 bytes of card text, 548 less 14 of heads, so two lines of 600 need
  // three pieces.
  lines[14] = std::string(600, 'f');
  lines[17] = std::string(600, 'i');
  SendData(theirCall, 1, chnavCardTextToBinary(lines));
  const auto pieces = bo.Take();
  ASSERT_THAT(pieces, ElementsAre(AllOf(Is("0D ???? 00 04 00000011 13 0003 0001 '2\n' ..."), SizeIs(548)),
                                  AllOf(Is("0D ???? 00 04 00000011 13 0003 0002 ..."), SizeIs(548)),
                                  Is("0D ???? 00 04 00000011 13 0003 0003 ...")));

  // The last piece comes first, and twice. The repeat must not count as one of the three, or the
  // card would be put together with a piece lacking.
  for (const size_t index : {2, 2, 1, 0}) bo.Send("04 00000022" + Hex(pieces[index].substr(9)));
  EXPECT_THAT(client.Events(),
              ElementsAre(AllOf(StartsWith("data 22 aa kind 2 \x98\xB3"), EndsWith(lines[14] + lines[17]))));

  bo.Send("04 00000022 13 0001 0000 '2\nstreet" + std::string(27, '\n') + "'");
  EXPECT_THAT(client.Events(), ElementsAre(EndsWith("street"))) << "the number of a sole piece means nothing";
}

TEST_F(Peers, Version101GetsOnlyItsCallInTheOldForm) {
  client.Meet(server, bo, 101);
  // Parameter 2 rings with sub-kind 1C, where 1 gives 16.
  Call(2);
  chnchatSndHangup(session, kWireScene, kWireOther, kOurCall);
  EXPECT_THAT(bo.Take(), ElementsAre(Is("0D ???? 00 04 00000011 1C '2\n' ..."), Is("0D ???? 00 1F ...")));
}

TEST_F(Peers, OldTextFromTheServerIsPublicChat) {
  client.Meet(server, bo, 102);
  // The same packet straight from the member would be private text of their call. Coming from the
  // server, it belongs to the scene.
  server.Send("0B 00000022 'all'");
  EXPECT_THAT(client.Events(), ElementsAre("said 22 flags 1 kind 32 all$"));
}

}  // namespace
}  // namespace korvo::test
