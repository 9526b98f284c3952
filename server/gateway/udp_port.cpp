/*
 * Opens a UDP socket and moves datagrams through it, with the machine's own address kept in each
 * Path, so that a reply can leave from where the request arrived.
 */
#include "server/gateway/udp_port.h"

#include "server/wire/protocol.h"

namespace korvo::server {
namespace {

// Room for a whole scene's acknowledgements at once, as far as the system allows.
constexpr int kReceiveBufferSize = 8 << 20;
constexpr int kMaxPerDrain = 20'000;

}  // namespace

os::SocketError UdpPort::Open(Address address) {
  socket_ = os::Socket::Udp();
  const os::SocketError error = socket_.Bind(address);
  if (error != os::SocketError::kNone) {
    socket_.Close();
    return error;
  }
  socket_.SetReceiveBufferSize(kReceiveBufferSize);
  socket_.ReportDestinations();
  // Asked of the socket, as binding port 0 leaves the choice to the system.
  port_ = socket_.LocalAddress().port;
  return error;
}

void UdpPort::Drain(const std::function<void(const Path&, BytesView)>& receive) {
  std::array<std::uint8_t, kMaxDatagram> buffer;
  // ReceiveAt gets the member and the server's host to fill in for each datagram; the port stays
  // the same.
  Path path{{}, {0, port_}};
  for (int count = 0; count < kMaxPerDrain; ++count) {
    const os::Transfer got = socket_.ReceiveAt(buffer, path.member, path.server.host);
    if (!got.ok()) return;
    receive(path, {reinterpret_cast<const char*>(buffer.data()), got.bytes});
  }
}

void UdpPort::Send(const Path& path, BytesView packet) {
  socket_.SendFrom(AsOctets(packet), path.member, path.server.host);
}

}  // namespace korvo::server
