/*
 * Sends cut and altered packets from one member's address and checks that another member can still
 * hear a newcomer afterwards. Each valid packet is the start of many rounds, and the fixed random
 * seed makes a failure repeatable.
 */
#include <random>

#include "tests/server/community_fixture.h"

namespace korvo::test {
namespace {

using ServerUnderAttack = CommunityTest;

// Each is valid for session 1 with avatar 5, in scene 2 with public chat 3, beside avatar 7.
constexpr const char* kPackets[] = {
    "01 00000001 0000 04 11000000 07 'u Attic' 02 'A' 00 01 'c' 01 'd' 00000071",
    "06 00000005 f07fffffff f080000000 e8000000 0064002d f07fffffff ff ff",
    "10 00000005 0000 0000001f 03 'Tea' 01 '2'",
    "16 00000001 0000 15 00000002",
    "16 00000001 0000 1d 00000002 00000007 03 1e 04 01 0a 02",
    "16 00000001 0000 25 00000002 03",
    "17 00000001 0000 1d 00000002 00000005 1e 04 11000000 03 01 'n'",
    "19 00000005 0000 1d 00000007 0b 0c",
    "1a 00000005 0000 1d 00000005 0c 01 'm'",
    "1c 00000005 0000 07 00000003",
    "1d 00000005 0000 08 00000003 00000001 00000000",
    "35 00000001 0000 01 'x'",
    "0d 0000 00 3a 00000005 00000007 12 00000005 00000003 01 1e '0' 01 00",
    "0d 0000 00 12 00000005 00000003 01 1a 'L09m0000000703NAM01a' 01 00",
    "0d 0000 00 12 00000005 00000003 01 1a 'S09o0000000103POS011' 01 00",
    "0d 0000 00 12 00000005 00000003 01 1a 'A09o0000000104aTAK00' 01 00",
    "82 00000001 11000000 00000001",
};

TEST_F(ServerUnderAttack, CutAndGarbledPacketsDisturbNobodyElse) {
  Offer({.objects = {{"Chair", "Plaza"}}});
  Arrive(kAda, "Ada");
  const Member bo = Arrive(kBo, "Bo");
  std::mt19937 random(1);
  for (const char* notation : kPackets) {
    const Bytes whole = Hex(notation);
    // A packet of 12 bytes gets 480 rounds: the first 12 cut it to lengths 0 to 11, the other 468
    // overwrite one byte.
    for (size_t round = 0; round < 40 * whole.size(); ++round) {
      Bytes packet = whole;
      if (packet[0] != server::kPosition) {
        // A number used before would pass for a resent request and not be acted on, so each round
        // writes a fresh one: at offset 1 in reliable packets, otherwise behind the type and a
        // four-byte field.
        packet.replace(packet[0] == server::kReliable ? 1 : 5, 2, server::Writer().u16(++sequence).data());
      }
      if (round < whole.size()) {
        packet.resize(round);
      } else {
        // The type in byte 0 stays, so the change lands in the fields. About half the values are
        // below 8, close to the ids in use.
        packet[1 + random() % (packet.size() - 1)] =
            static_cast<char>(random() % 2 ? random() : random() % 8);
      }
      AskWith(kAda, packet);
      Received(kBo);
    }
  }
  // Cy's avatar number depends on the rounds before, so only the text is compared.
  Say(Arrive(kCy, "Cy"), "still there?");
  EXPECT_THAT(Heard(bo), testing::ElementsAre(testing::EndsWith(":still there?")));
}

}  // namespace
}  // namespace korvo::test
