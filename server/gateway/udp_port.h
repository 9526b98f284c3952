#pragma once

#include <functional>

#include "platform/os/socket.h"
#include "server/wire/path.h"

namespace korvo::server {

inline std::span<const std::uint8_t> AsOctets(BytesView bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

/** A bound UDP socket that knows at which of the machine's addresses each datagram arrived. */
class UdpPort {
 public:
  os::SocketError Open(Address address);

  std::uint16_t port() const { return port_; }
  int fd() const { return socket_.fd(); }

  /** Hands over what is waiting, but not without end: a flood must not starve the other sockets. */
  void Drain(const std::function<void(const Path&, BytesView)>& receive);
  void Send(const Path& path, BytesView packet);

 private:
  os::Socket socket_;
  std::uint16_t port_ = 0;
};

}  // namespace korvo::server
