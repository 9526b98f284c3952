#include "platform/os/socket.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/eventually.h"

namespace korvo::os {
namespace {

using test::Eventually;

constexpr Address kFreePort{kLoopbackHost, 0};
constexpr uint8_t kBytes[] = {1, 2, 3};

TEST(Socket, ARefusedConnectNeverBecomesWritable) {
  Socket deaf = Socket::Tcp();
  ASSERT_EQ(deaf.Bind(kFreePort), SocketError::kNone);
  Socket client = Socket::Tcp();
  client.Connect(deaf.LocalAddress());
  Watch answer{.fd = client.fd(), .forWriting = true};
  ASSERT_TRUE(Eventually([&] { return WaitFor({&answer, 1}, 0) == 1 && answer.ready; }));
  EXPECT_FALSE(client.IsWritable());
}

TEST(Socket, SendingToAClosedPeerIsAnErrorAndNoSignal) {
  Socket listener = Socket::Tcp();
  ASSERT_EQ(listener.Listen(kFreePort), SocketError::kNone);
  Socket client = Socket::Tcp();
  client.Connect(listener.LocalAddress());
  ASSERT_TRUE(Eventually([&] { return listener.Accept().IsOpen(); }));
  ASSERT_TRUE(Eventually([&] { return !client.Send(kBytes).ok(); }));
  EXPECT_EQ(client.Send(kBytes).error, SocketError::kReset);
}

TEST(Socket, AUdpPortInUseCannotBeBoundAgain) {
  Socket first = Socket::Udp();
  ASSERT_EQ(first.Bind(kFreePort), SocketError::kNone);
  EXPECT_EQ(Socket::Udp().Bind(first.LocalAddress()), SocketError::kAddressInUse);
}

// Two UDP sockets on free ports, one to send and one to receive.
struct UdpPair {
  UdpPair() {
    receiver.Bind(kFreePort);
    sender.Bind(kFreePort);
  }
  Socket receiver = Socket::Udp();
  Socket sender = Socket::Udp();
};

TEST(Socket, ABatchKeepsOrderSizesAndSenders) {
  UdpPair udp;
  DatagramBatch slots(3, 8);
  EXPECT_EQ(udp.receiver.ReceiveBatch(slots).error, SocketError::kWouldBlock);

  // Twice, for the slots are used again.
  for (int round = 0; round < 2; ++round) {
    udp.sender.SendTo(kBytes, udp.receiver.LocalAddress());
    udp.sender.SendTo(std::span(kBytes).last(1), udp.receiver.LocalAddress());
    ASSERT_EQ(udp.receiver.ReceiveBatch(slots).bytes, 2U);
    EXPECT_EQ(slots.bytes(0).size(), 3U);
    ASSERT_EQ(slots.bytes(1).size(), 1U);
    EXPECT_EQ(slots.bytes(1)[0], 3);
    EXPECT_EQ(slots.from(1), udp.sender.LocalAddress());
  }
}

// Every slot of a full batch that was taken out reads on into its new room, the last as well as the first,
// and leaves the datagram that it had handed over as it was.
TEST(Socket, EachSlotOfAFullBatchThatWasTakenOutReadsIntoItsNewRoom) {
  UdpPair udp;
  DatagramBatch slots(DatagramBatch::kMostSlots, 8);
  uint8_t tries = 0;
  // A busy system may deliver part of a burst late: a burst counts once one receive takes it whole, and the
  // try that it came in is in each datagram.
  const auto fill = [&](uint8_t round) {
    return Eventually([&] {
      while (udp.receiver.ReceiveBatch(slots).bytes != 0) {
      }
      ++tries;
      for (size_t i = 0; i < slots.size(); ++i) {
        const uint8_t bytes[] = {round, tries, static_cast<uint8_t>(i)};
        udp.sender.SendTo(bytes, udp.receiver.LocalAddress());
      }
      return udp.receiver.ReceiveBatch(slots).bytes == slots.size();
    });
  };
  const auto bytesOf = [](std::span<const uint8_t> bytes) { return std::vector(bytes.begin(), bytes.end()); };
  std::vector<Datagram> taken(slots.size());
  ASSERT_TRUE(fill(1));
  const uint8_t first = tries;
  for (size_t i = 0; i < slots.size(); ++i) slots.TakeOut(i, taken[i]);
  ASSERT_TRUE(fill(2));
  for (size_t i = 0; i < slots.size(); ++i) {
    const auto index = static_cast<uint8_t>(i);
    EXPECT_EQ(bytesOf(taken[i].bytes()), (std::vector<uint8_t>{1, first, index})) << i;
    EXPECT_EQ(bytesOf(slots.bytes(i)), (std::vector<uint8_t>{2, tries, index})) << i;
  }
}

// A datagram taken out of a batch holds the slot's room, which goes back and forth with the one that it held
// before, and later receives leave it alone; moved on, its bytes stay where they are.
TEST(Socket, ADatagramTakenOutOfABatchStaysWhileItsSlotReadsOn) {
  UdpPair udp;
  DatagramBatch slots(2, 8);
  Datagram first, second;
  const auto receive = [&](std::span<const uint8_t> bytes) {
    udp.sender.SendTo(bytes, udp.receiver.LocalAddress());
    return Eventually([&] { return udp.receiver.ReceiveBatch(slots).bytes == 1; });
  };
  const auto bytesOf = [](std::span<const uint8_t> bytes) { return std::vector(bytes.begin(), bytes.end()); };
  ASSERT_TRUE(receive(kBytes));
  slots.TakeOut(0, first);
  ASSERT_TRUE(receive(std::span(kBytes).last(2)));
  slots.TakeOut(0, second);
  ASSERT_TRUE(receive(std::span(kBytes).last(1)));
  EXPECT_EQ(bytesOf(first.bytes()), bytesOf(kBytes));
  EXPECT_EQ(first.peer(), udp.sender.LocalAddress());
  EXPECT_EQ(bytesOf(second.bytes()), bytesOf(std::span(kBytes).last(2)));
  EXPECT_EQ(bytesOf(slots.bytes(0)), bytesOf(std::span(kBytes).last(1)));

  const uint8_t* const where = first.bytes().data();
  Datagram moved = std::move(first);
  swap(moved, second);
  EXPECT_EQ(second.bytes().data(), where);
  EXPECT_EQ(bytesOf(second.bytes()), bytesOf(kBytes));

  // Neither a room of another size nor a smaller copy is given to a slot.
  DatagramBatch larger(1, 64);
  larger.TakeOut(0, second);
  Datagram copy(kBytes, udp.sender.LocalAddress());
  EXPECT_EQ(bytesOf(copy.bytes()), bytesOf(kBytes));
  for (Datagram* taken : {&second, &copy}) {
    EXPECT_FALSE(slots.FitsSlot(*taken));
    ASSERT_TRUE(receive(kBytes));
    slots.TakeOut(0, *taken);
    EXPECT_TRUE(slots.FitsSlot(*taken));
    EXPECT_EQ(bytesOf(taken->bytes()), bytesOf(kBytes));
    EXPECT_EQ(slots.room(0).size(), 8U);
  }
}

TEST(Lookup, InvalidNamesAndDottedAddressesNeedNoNameServer) {
  EXPECT_EQ(BackgroundLookup("version.korvo.invalid").Result().value().error, LookupError::kNotFound);
  EXPECT_EQ(BackgroundLookup("127.0.0.2").Result().value().host, kLoopbackHost + 1);
}

}  // namespace
}  // namespace korvo::os
