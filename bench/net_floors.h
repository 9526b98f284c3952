// The floors that the library's figures are measured over: a socket that does nothing but send and receive.
#pragma once

#include <array>
#include <string_view>

#include "netlib/transport/packet.h"
#include "platform/os/socket.h"
#include "tests/support/wire/wire.h"

namespace korvo::bench {

class BareSocket {
 public:
  BareSocket();

  /** Processor time to send one datagram to the server. */
  double Send(std::string_view packet);

  /** Processor time to receive `count` datagrams with one system call each. */
  double ReceiveEach(int count);

  /** Processor time to receive what has come, in batches as large as the library's, until one is not full. */
  double ReceiveBatched();

  /** Datagrams received so far. */
  int received = 0;
  test::UdpHost server;

 private:
  os::Socket socket_ = os::Socket::Udp();
  std::array<uint8_t, kMaxPacket> buffer_;
  os::DatagramBatch batch_{os::Socket::kLargestBatch, kMaxPacket};
};

}  // namespace korvo::bench
