/*
 * Checks, down to the bytes, what the client sends about avatars and what it reports of them. A
 * UdpHost plays the server and sends packets written out in hex; the tests take what the client
 * sent and compare its reports as text. Wire tests log in with a protocol version of their own
 * choice, while InScene tests start inside the scene. Later steps build on what earlier packets
 * left in the client, so their order matters.
 */
#include "netlib/transport/chnavcard.h"
#include "tests/netlib/transport/wire_fixture.h"

namespace korvo::test {
namespace {

TEST_F(Wire, PositionsArePackedFromProtocol109) {
  struct Case {
    uint32_t version;
    const char* own;
    const char* neighbours;
  };
  // Coordinates are hundredths. 1.5 is 150, sent as 00000096 by version 108 and as 8096 by 109;
  // -0.5 is -50, sent as FFFFFFCE and as 4D, which is 127 - 50.
  const Case cases[] = {
      {108, "06 00000011 00000096 FFFFFFCE 00000000 00 64 9C A5 00007D00 06 00",
       "07 00000070 00000064 00000000 000000C8 00 00 00 01 00000022 FFFB 0000 0032 00 9C 00 5A"},
      {109, "06 00000011 8096 4D 00 00 64 9C A5 C07D00 06 00",
       "07 00000070 8064 00 80C8 00 00 00 01 00000022 7A 00 32 00 9C 00 5A"},
  };
  for (const Case& each : cases) {
    UdpHost server;
    WireClient client;
    client.LogIn(server, each.version);
    client.Enter(server);
    chnavSndPosition(client.session, kWireScene, 320, {1.5f, -0.5f, 0, 0, 1, -1, -0.5f});
    EXPECT_THAT(server.TakeLast(), Is(each.own));
    server.Send("34 00000000 00000070 00000002 01 00000022 02'bo' 04 11000000 00");
    // A neighbour's place is an offset from a base given earlier in the packet: x is 100 - 5 = 95
    // hundredths and z is 200 + 50 = 250, hence 0.95 and 2.5 in both versions.
    server.Send(each.neighbours);
    EXPECT_THAT(client.Events(), ElementsAre("new 22 bo$", "update 22 at 0.95 0 2.5 facing 0 -1 0 3.14"));
  }
}

TEST_F(InScene, OnlyTheNewestPositionIsKeptAlive) {
  chnavSndPosition(session, kWireScene, 0, {.x = 0.01f});
  chnavSndPosition(session, kWireScene, 0, {.x = 0.02f});
  // Drops the two packets sent at once, so that those taken after 17 s are repeats, both with the
  // newer x of 02.
  server.Take();
  client.RunFor(17'000);
  EXPECT_THAT(server.Take(PKT_POSITION), ElementsAre(Is("06 00000011 02 ..."), Is("06 00000011 02 ...")));
}

TEST_F(InScene, ANeighbourIsAnnouncedOnceDescribedAndThenReportedWhenItMoves) {
  const auto seenAt = [&](const char* x) {
    server.Send(Format("07 00000070 00 00 00 00 00 00 01 00000033 %s 00 00 00 00 00 00", x));
    return client.Events();
  };
  EXPECT_THAT(seenAt("01"), IsEmpty());
  EXPECT_THAT(seenAt("02"), IsEmpty());
  const auto requests = server.Take();
  // Two sightings of an unknown avatar lead to one request, and nothing is reported before its
  // answer.
  ASSERT_THAT(requests, ElementsAre(Is("16 00000005 ???? 1D 00000070 00000033 03 1E 04 01 02")));
  server.Answer(requests[0],
                "17 00000000 SSSS 1D 00000070 00000033 03 02'cy' 1E 04 21000000 04 00000067"
                "01 0A000001 0FA0 02 01'd'");
  EXPECT_THAT(client.Events(), ElementsAre("new 33 cy$"));
  // 33 is 0x21, the first byte of 21000000 in the answer; the avatar's id is 0x33.
  EXPECT_EQ(chnavGetClientType(session, kWireScene, 0x33), 33);

  // The first sighting after the announcement is an update although x was 02 before. The same
  // place again is no news, and a new one is a move.
  EXPECT_THAT(seenAt("02"), ElementsAre("update 33 at 0.02 0 0 facing 0 0 0 0.00"));
  EXPECT_THAT(seenAt("02"), IsEmpty());
  EXPECT_THAT(seenAt("03"), ElementsAre("moved 33 at 0.03 0 0 facing 0 0 0 0.00"));
  EXPECT_THAT(seenAt(""), IsEmpty()) << "a cut packet has no effect";
  // The id now stands in an earlier list of the packet, that of the avatars to remove.
  server.Send("07 00000070 00 00 00 00 01 00000033 00 00");
  EXPECT_THAT(client.Events(), ElementsAre("gone 33"));
}

TEST_F(Wire, AnnouncementsGrowWithTheProtocol) {
  const std::pair<uint32_t, const char*> cases[] = {
      {106, "00000002 01 00000022 02'bo'"},
      {111, "00000002 01 00000022 02'bo' 04 11000000"},
      {112, "00000002 01 00000022 02'bo' 04 11000000 67 0A000001 0FA0"},
      {113, "00000001 00000001 00000002 01 00000022 02'bo' 04 11000000 67 0A000001 0FA0"},
  };
  for (const auto& [version, middle] : cases) {
    UdpHost server;
    WireClient client;
    client.LogIn(server, version);
    client.Enter(server);
    // The removal of 22 follows the entry, so it is understood only if the client took the right
    // number of bytes for the entry.
    server.Send(Format("34 00000000 00000070 %s 01 00000022", middle));
    EXPECT_THAT(client.Events(), ElementsAre("new 22 bo$", "gone 22")) << version;
  }
}

TEST_F(InScene, WhatAnAnnouncementLeftOutIsAskedForOnceWhenTheAvatarIsNextSeen) {
  server.Send(
      "34 00000000 00000070 00000001 00000001 00000002 01 00000033 00 04 11000000 67 0A000001 0FA0 00");
  EXPECT_THAT(client.Events(), ElementsAre("new 33 "));
  // Two sightings, so that a second request would show below.
  for (int repeat = 0; repeat < 2; ++repeat) {
    server.Send(Format("07 00000070 00 00 00 00 00 00 01 00000033 0%d 00 00 00 00 00 00", repeat));
    client.Events();
  }
  EXPECT_THAT(server.Take(), ElementsAre(Is("16 00000005 ???? 1D 00000070 00000033 03")));
}

TEST_F(InScene, NoNoticeRemovesTheOwnAvatar) {
  // 0x11 is the client's own avatar, as its position packets show; neither kind of removal may
  // take it.
  server.Send("07 00000070 00 00 00 00 01 00000011 00 00");
  server.Send("34 00000000 00000070 00000001 00000001 00000001 00 01 00000011");
  chnavReqAttributes(session, kWireScene, kWireSelf, kWireContext, kAttrIpAddress);
  server.Send("09 07" + Hex(server.TakeLast()));
  EXPECT_THAT(client.Events(), ElementsAre("address error -2067 11 0"));
  EXPECT_EQ(chnavSndPosition(session, kWireScene, 0, {}), 0);
  EXPECT_THAT(server.TakeLast(), Is("06 00000011 ..."));
}

TEST_F(InScene, AttributesAreAskedForTogetherAndReportedOneByOne) {
  client.Meet(server, bo);
  // 31 sets five attribute bits. Four attributes are asked for in two requests, and the address is
  // reported without being asked for.
  chnavReqAttributes(session, kWireScene, kWireOther, kWireContext, 31);
  const auto requests = server.Take();
  ASSERT_THAT(requests, ElementsAre(Is("16 00000005 ???? 1D 00000070 00000022 0A 02"),
                                    Is("19 00000011 ???? 1D 00000022 0B 0C")));
  server.Answer(requests[0], "17 00000000 SSSS 1D 00000070 00000022 0A 04'card' 02 03'def'");
  server.Answer(requests[1],
                "1A 00000070 SSSS 1D 00000022 0B 00000064 FFFFFF9C 00000000 64000000 0C 04'wave'");
  EXPECT_THAT(client.Events(), ElementsAre("address 22 7f000001", "card 22 card", "definition 22 def$",
                                           "position 22 at 1 -1 0 facing 1 0 0 0.00", "motion 22 wave"));
}

TEST_F(InScene, ATextCardBecomesBinaryAndAMissingOneIsNotAskedFor) {
  client.Meet(server, bo);
  chnavReqAttributes(session, kWireScene, kWireOther, kWireContext, kAttrPublicInfo);
  server.Answer(server.TakeLast(),
                "17 00000000 SSSS 1D 00000070 00000022 0A 12'2\nbo\nBob\nLee\n\n\n12\n' 1E 04 00000008");
  EXPECT_THAT(client.Events(), ElementsAre(testing::AllOf(testing::StartsWith("card 22 \x98\xB3"),
                                                          testing::EndsWith("BobLee"))));

  // After that answer another request sends nothing and is reported at once with an empty card.
  chnavReqAttributes(session, kWireScene, kWireOther, kWireContext, kAttrPublicInfo);
  EXPECT_THAT(client.Events(), ElementsAre("card 22 "));
  EXPECT_THAT(server.Take(), IsEmpty());
}

TEST_F(InScene, AnAvatarThatTheServerWillNotDescribeIsGone) {
  client.Meet(server, bo);
  chnavReqAttributes(session, kWireScene, kWireOther, kWireContext, kAttrDefinition);
  // The request sent back behind 09 07 is a refusal. It brings the error and also makes the client
  // forget the avatar.
  server.Send("09 07" + Hex(server.TakeLast()));
  EXPECT_THAT(client.Events(), ElementsAre("definition error -2067 22 ", "gone 22"));
  EXPECT_EQ(chnavGetClientType(session, kWireScene, kWireOther), kChnUnknownId);
}

TEST_F(InScene, AnIgnoredAvatarFallsSilentButStillCountsInTheList) {
  client.Meet(server, bo);
  for (int repeat = 0; repeat < 2; ++repeat) chnavIgnore(session, kWireScene, kWireOther);
  EXPECT_THAT(server.Take(), ElementsAre(Is("17 00000005 ???? 1D 00000070 00000022 1E 04 11000004")));
  // Neither a position, nor a text from the server, nor a packet straight from bo may be reported;
  // the one event is the gone of the first chnavIgnore.
  server.Send("07 00000070 00 00 00 00 00 00 01 00000022 01 00 00 00 00 00 00");
  server.Send("12 00000022 00000040 'hi'");
  bo.Send("1F 00000022 00000070 16 00000099 0001 02'bo' 0000");
  EXPECT_THAT(client.Events(), ElementsAre("gone 22"));

  chnavReqAll(session, kWireScene, kWireContext);
  server.Answer(server.TakeLast(),
                "17 00000000 SSSS 15 00000070 00000002 02"
                "00000022 02'bo' 04 11000000 67 0A000001 0FA0  00000033 00 00 67 0A000001 0FA1");
  EXPECT_THAT(client.Events(), ElementsAre("avatars of 2 skipped 1, 33 ???"));
}

}  // namespace
}  // namespace korvo::test
