/*
 * Checks when a courier lets messages go, depending on their order: in turn, at any time, or as a
 * farewell. The fixture is the courier's outlet and notes one letter per envelope together with
 * its sequence number. A test posts letters, looks at what left, and acknowledges by sequence to
 * release the next.
 */
#include "server/community/courier.h"

#include <gmock/gmock.h>

#include "server/wire/protocol.h"

namespace korvo::test {
namespace {

using server::Courier;
using Order = Courier::Order;

constexpr std::uint16_t kFirst = 1;

/** Notes the message in each envelope that leaves, by its first byte, and the envelope's sequence. */
class CourierTest : public testing::Test, public server::Outlet {
 protected:
  void Send(const server::Path&, server::BytesView packet) override {
    ASSERT_EQ(packet[0], server::kReliable);
    sent.push_back(packet[4]);
    // The casts to unsigned keep a byte of 80 or more from being sign-extended and spoiling the
    // other half.
    sequences[packet[4]] = static_cast<std::uint16_t>(static_cast<std::uint8_t>(packet[1]) << 8 |
                                                      static_cast<std::uint8_t>(packet[2]));
  }

  void Post(char name, Order order) {
    courier.Post({}, std::make_shared<const server::Bytes>(1, name), order, 0);
  }
  // Empties the record, so each check sees only what left since the last one.
  std::string TakeSent() { return std::exchange(sent, {}); }

  Courier courier{*this, kFirst};
  std::string sent;
  std::map<char, std::uint16_t> sequences;
};

TEST_F(CourierTest, WhatGoesInAnyOrderPassesWhatWaitsItsTurnButNotAFarewell) {
  Post('a', Order::kInTurn);
  Post('b', Order::kInTurn);
  Post('c', Order::kAny);
  Post('d', Order::kInTurn);
  Post('e', Order::kFarewell);
  Post('f', Order::kAny);
  // A farewell waits for the news before it, and nothing after it leaves first.
  EXPECT_EQ(TakeSent(), "ac");

  courier.Acknowledge(sequences['a'], 0);
  EXPECT_EQ(TakeSent(), "b");
  courier.Acknowledge(sequences['b'], 0);
  EXPECT_EQ(TakeSent(), "d");
  courier.Acknowledge(sequences['c'], 0);
  // "c" is settled but "d" is still under way, and the farewell waits for both kinds.
  EXPECT_TRUE(courier.HoldsFarewell());
  courier.Acknowledge(sequences['d'], 0);
  // "f" leaves right behind the farewell: once that is out, it holds nothing back.
  EXPECT_EQ(TakeSent(), "ef");
  EXPECT_FALSE(courier.HoldsFarewell());
}

TEST_F(CourierTest, AFarewellWaitsForNewsThatWaitsItsTurn) {
  Post('a', Order::kInTurn);
  Post('b', Order::kInTurn);
  Post('c', Order::kFarewell);
  // "b" has not even been sent yet, and the farewell must wait for it all the same.
  EXPECT_EQ(TakeSent(), "a");
  EXPECT_TRUE(courier.HoldsFarewell());
  courier.Acknowledge(sequences['a'], 0);
  EXPECT_EQ(TakeSent(), "b");
  courier.Acknowledge(sequences['b'], 0);
  EXPECT_EQ(TakeSent(), "c");
}

TEST_F(CourierTest, ResendsWhatIsNotAcknowledgedInTheOrderItWasSent) {
  Post('a', Order::kAny);
  Post('b', Order::kInTurn);
  Post('c', Order::kInTurn);
  EXPECT_EQ(TakeSent(), "ab");
  // One second after sending is too soon to repeat anything.
  courier.ResendDue(1'000);
  EXPECT_EQ(TakeSent(), "");
  courier.Acknowledge(sequences['a'], 1'000);
  courier.ResendDue(60'000);
  // "a" is acknowledged, and "c" still waits for "b", so only "b" goes again.
  EXPECT_EQ(TakeSent(), "b");
  // The repeat keeps its first number, by which a receiver can tell that it is the same message.
  EXPECT_EQ(sequences['b'], kFirst + 1);
}

}  // namespace
}  // namespace korvo::test
