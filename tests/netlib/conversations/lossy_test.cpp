/*
 * Checks that chat lines get through exactly once although packets are lost, doubled and delayed
 * on the way. Members who are given the link's port talk to the server through it, and the
 * counters of the link show that it did its harm.
 */
#include <gmock/gmock.h>

#include "tests/support/net/lossy_link.h"
#include "tests/support/net/test_member.h"

namespace korvo::test {
namespace {

using testing::UnorderedElementsAreArray;

class OverALossyLink : public testing::TestWithParam<unsigned> {};

TEST_P(OverALossyLink, EveryLineArrivesExactlyOnce) {
  TestNetwork network;
  LossyLink link(network, GetParam());
  // Set before anyone enters, so the log-ins have to get through the bad link too.
  link.Lose(0.25).Duplicate(0.25).Delay(1'000, 500);
  TestMember ada(network, "Ada", {.port = link.port()});
  TestMember bo(network, "Bo", {.port = link.port()});
  ASSERT_TRUE(ada.Enter() && bo.Enter());
  ASSERT_TRUE(network.RunUntil([&] { return ada.Avatar("Bo") != CSNoHandle; }));

  std::vector<std::string> fromAda, fromBo;
  for (int i = 0; i < 60; ++i) {
    ASSERT_TRUE(ada.Say(fromAda.emplace_back("Ada's " + std::to_string(i))));
    fromBo.push_back("Bo's " + std::to_string(i));
    ASSERT_TRUE(i % 3 ? bo.Say(fromBo.back()) : bo.Whisper("Ada", fromBo.back()));
    network.RunFor(200);
  }
  // Leaves time for the last lines to be sent again. A repeated line may come in after later ones,
  // so the order is not compared.
  network.RunFor(70'000);

  EXPECT_THAT(bo.Heard(), UnorderedElementsAreArray(fromAda));
  EXPECT_THAT(ada.Heard(), UnorderedElementsAreArray(fromBo));
  EXPECT_EQ(ada.lines().size(), fromAda.size() + fromBo.size()) << "each own line is shown once too";
  EXPECT_GT(link.lost(), 100);
  EXPECT_GT(link.duplicated(), 100);
}

TEST_P(OverALossyLink, WhispersFromTheTunnelArriveThoughTheirClientNeverResends) {
  TestNetwork network;
  LossyLink link(network, GetParam());
  TestMember ada(network, "Ada", {.port = link.port()});
  TestMember bo(network, "Bo", {.transport = Transport::kTunnel});
  ASSERT_TRUE(ada.Enter() && bo.Enter());
  // Only after both have entered. Bo does not use the link's port, so it is on Ada's side that the
  // whispers meet the losses.
  link.Lose(0.25).Duplicate(0.25).Delay(100, 500);

  std::vector<std::string> whispers;
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(bo.Whisper("Ada", whispers.emplace_back(std::to_string(i))));
  network.RunFor(120'000);
  // Here the order counts as well.
  EXPECT_EQ(ada.Heard(), whispers);
}

INSTANTIATE_TEST_SUITE_P(Conversation, OverALossyLink, testing::Values(1, 2, 3));

}  // namespace
}  // namespace korvo::test
