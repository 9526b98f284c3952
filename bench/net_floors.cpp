/*
 * Times bare sends and receives on a loopback UDP socket, adding up in received what arrives, so
 * that callers can detect losses.
 */
#include "bench/net_floors.h"

#include "bench/bench.h"
#include "netlib/transport/chnpack.h"

namespace korvo::bench {

BareSocket::BareSocket() {
  socket_.Bind({os::kLoopbackHost, 0});
  // Tells the server where to send, so it can do so before this socket has sent anything.
  server.client = socket_.LocalAddress();
}

double BareSocket::Send(std::string_view packet) {
  const os::Address to = server.address();
  return CpuSeconds([&] { socket_.SendTo(AsBytes(packet), to); });
}

double BareSocket::ReceiveEach(int count) {
  return CpuSeconds([&] {
    os::Address from;
    for (int i = 0; i < count; ++i) received += socket_.ReceiveFrom(buffer_, from).ok();
  });
}

double BareSocket::ReceiveBatched() {
  return CpuSeconds([this] {
    for (;;) {
      const os::Transfer read = socket_.ReceiveBatch(batch_);
      if (!read.ok()) return;
      received += static_cast<int>(read.bytes);
      // A batch that is not full means the queue was emptied, which saves a further call.
      if (read.bytes < batch_.size()) return;
    }
  });
}

}  // namespace korvo::bench
