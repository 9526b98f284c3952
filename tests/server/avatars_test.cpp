/*
 * Checks, byte for byte, what members learn of each other's avatars: arrivals, attributes, states
 * and positions, in several protocol versions and in a crowd of two thousand. Packets written in
 * hex go straight into the community, and its answers pile up per address until Received takes and
 * acknowledges them. Ids are handed out in order of arrival, so the literals hold only if members
 * arrive in the order given. A test drains what it does not want to see before it asks the next
 * question.
 */
#include "tests/server/community_fixture.h"

namespace korvo::test {
namespace {

using namespace server;
using testing::IsEmpty;

using ServerAvatars = CommunityTest;

TEST_F(ServerAvatars, AnArrivalIsAnnouncedInTheFormOfEachVersion) {
  // Each older form is a shorter one: 112 lacks two words that 113 has, 111 also lacks Bo's
  // address 0a000003 1069, and 106 the value 11000000 as well.
  const std::pair<uint32_t, const char*> cases[] = {
      {113,
       "E: 34 00000000 00000002 00000002 00000001 00000002 01 00000006 02 'Bo' 04 11000000 71 0a000003 1069 "
       "00"},
      {112, "E: 34 00000000 00000002 00000002 01 00000006 02 'Bo' 04 11000000 71 0a000003 1069 00"},
      {111, "E: 34 00000000 00000002 00000002 01 00000006 02 'Bo' 04 11000000 00"},
      {106, "E: 34 00000000 00000002 00000002 01 00000006 02 'Bo' 00"},
  };
  for (const auto& [version, notice] : cases) {
    script.version = version;
    // A new community for each version starts the ids over, so Bo's avatar is 6 every time.
    Offer({});
    Arrive(kAda, "Ada");
    Ask(kBo, "13 00000071 0001 00 01 00");
    // Bo names x.vtx where Ada named w.vtx, yet she is told of him: what brings them together is
    // the place name Plaza.
    Ask(kBo, "01 00000005 0002 04 11000004 0b 'x.vtx Plaza' 03 'Bo' 00 00 00 00000071 0a000003");
    EXPECT_THAT(Received(kAda), Are({notice})) << version;
  }
}

TEST_F(ServerAvatars, AttributesAndStatesAreAnsweredInTheOrderAsked) {
  Arrive(kAda, "Ada");
  Arrive(kBo, "Bo");
  EXPECT_THAT(Ask(kBo, "17 00000005 0001 1d 00000002 00000006 02 02 'b' 00"),
              Are({"18 00000005 0001 1d 00000002 00000006 02"}));
  // The reply follows the request's list 03 1e 04 01 0a 02. Its last value, 'b', is the one Bo has
  // just set.
  EXPECT_THAT(
      Ask(kAda, "16 00000001 0001 1d 00000002 00000006 03 1e 04 01 0a 02"),
      Are({"17 00000001 0001 1d 00000002 00000006 03 02 'Bo' 1e 04 11000000 04 00000071 01 0a000003 1069"
           "0a 02 98b3 02 02 'b' 00"}));
  // No object has the id 63, so the answer is an error that carries the whole request back.
  EXPECT_THAT(Ask(kAda, "16 00000001 0002 1d 00000002 00000063 03"),
              Are({"09 07 16 00000001 0002 1d 00000002 00000063 03"}));

  EXPECT_THAT(Ask(kBo, "1a 00000006 0002 1d 00000006 0c 03 'run'"),
              Are({"1b 00000006 0002 1d 00000006 0c 03 'run'"}));
  // The packed 8064, 00 and 7e are 100, 0 and -1; Ada's question below gets them as the full words
  // 00000064, 00000000 and ffffffff.
  Ask(kBo, "06 00000006 8064 00 7e 0064002d c07d00 06 00");
  // Discards anything this move sent to Ada, so that the next answer stands alone.
  Received(kAda);
  EXPECT_THAT(Ask(kAda, "19 00000004 0003 1d 00000006 0b 0c"),
              Are({"1a 00000004 0003 1d 00000006 0b 00000064 00000000 ffffffff 0064002d 0c 03 'run'"}));
}

TEST_F(ServerAvatars, PositionsReachThoseWithinWhoseHorizonTheyAre) {
  Arrive(kAda, "Ada");
  Arrive(kBo, "Bo");
  const auto adaSeesBoAt = [&](const std::string& x) {
    Ask(kBo, "06 00000006" + x + "00 00 0064002d 01 06 00");
    return Received(kAda);
  };
  constexpr char kAdaWithHorizonOf1000[] = "06 00000004 00 00 00 00640000 83e8 06 00";
  // 83e8 is 1000 in packed form. The limit is inclusive: Bo is unseen at 1001 (83e9) and reported
  // at 1000, but only once while he stays there.
  Ask(kAda, kAdaWithHorizonOf1000);
  EXPECT_THAT(adaSeesBoAt("83e9"), IsEmpty());
  EXPECT_THAT(adaSeesBoAt("83e8"), Are({"07 00000004 83e8 00 00  00 00  00 01 00000006 00 00 00 0064002d"}));
  EXPECT_THAT(adaSeesBoAt("83e8"), IsEmpty());
  EXPECT_EQ(Ask(kAda, kAdaWithHorizonOf1000).size(), 1u) << "the periodic repeat makes up for a lost update";
  EXPECT_EQ(adaSeesBoAt("8400").size(), 1u) << "the step out of sight";
  EXPECT_THAT(adaSeesBoAt("8500"), IsEmpty());
  // Bo stands at 1280 (8500) and Ada moves to 1024 (8400). The 256 between them bring him back
  // into her horizon.
  EXPECT_EQ(Ask(kAda, "06 00000004 8400 00 00 00640000 83e8 06 00").size(), 1u) << "walking up to somebody";
}

TEST_F(ServerAvatars, OldVersionsGetPlainPositionsWhoseOffsetsFit) {
  script.version = 108;
  Arrive(kAda, "Ada");
  for (const char* position : {"1,0,0", "0.95,1,0", "400,0,0"})
    community->AddBot({"Bot", "Plaza", "", "", position});
  Pass(1);
  Received(kAda);
  // Positions count hundredths. The bot at 0.95 is 5 short of the base 100, hence fffb. The one at
  // 400 is 39900 away, too far for a signed 16-bit offset, so it gets a packet with a base of its
  // own.
  EXPECT_THAT(Ask(kAda, "06 00000004 00000000 00000000 00000000 00640000 00010000 06 00"),
              Are({"07 00000004 00000064 00000000 00000000 00 00 00 02"
                   "00000005 0000 0000 0000 00640000 00000006 fffb 0064 0000 00640000",
                   "07 00000004 00009c40 00000000 00000000 00 00 00 01 00000007 0000 0000 0000 00640000"}));
}

TEST_F(ServerAvatars, TwoThousandMembersAreListedWholeAndHearALine) {
  constexpr uint16_t kCrowd = 1'999;
  const Member ada = Arrive(kAda, "Ada");
  for (uint16_t port = 1; port <= kCrowd; ++port) {
    const Path path{{kCy.host, port}, kServer};
    // Each arrival uses up two ids, session and avatar. Ada holds 1 and 4, so port 1 gets session
    // 5 and avatar 6, port 2 session 7 and avatar 8.
    const Id session = 3 + 2 * port;
    community->Receive(path, Hex("13 00000071 0001 00 01 00"), now);
    // Each goes by a name of its own, or the server would refuse it.
    const std::string name = std::to_string(port);
    community->Receive(
        path, Writer().u8(1).u32(session).bytes(Hex("0002 04 11000000 05 'Plaza'")).text(name).u16(0).data(),
        now);
    community->Receive(
        path, Writer().u8(29).u32(session + 1).bytes(Hex("0003 08 00000003 0000001b 00000000")).data(), now);
  }
  Say(ada, "hello all");
  for (uint16_t port = 1; port <= kCrowd; ++port) {
    // The crowd has acknowledged nothing so far, and the line must still have left for everybody.
    ASSERT_THAT(sent[(Address{kCy.host, port})].back(), testing::HasSubstr("hello all"));
  }

  // Not sent with Ask, which would acknowledge the first parts and so hide how many leave at once.
  community->Receive({kAda, kServer}, Hex("16 00000001 0001 15 00000002"), now);
  EXPECT_LE(sent[kAda].size(), 70u) << "more at once would overflow a client's socket";
  size_t listed = 0;
  for (const Bytes& part : Received(kAda)) {
    if (!part.starts_with("E:" + Hex("17 00000001 0001 15 00000002 000007d0"))) continue;
    // "E:" stands for a head of four bytes, so the real packet is two bytes longer.
    EXPECT_LE(part.size() + 2, kMaxPacket);
    // The count of entries in this part follows "E:" and the 16 bytes matched above.
    listed += static_cast<uint8_t>(part.at(18));
  }
  EXPECT_EQ(listed, 2'000u);
}

}  // namespace
}  // namespace korvo::test
