// Sockets and name lookup in the layer's own terms: failures are chnErr.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "netlib/transport/chnconfig.h"
#include "netlib/transport/chnerr.h"
#include "platform/os/socket.h"

namespace korvo {

/** Finds a host's address, trying again while the lookup fails for the moment only. May block. */
chnErr chnResolveHost(std::string_view name, uint32_t& host);

/** A socket bound to the next free port of the range, or to any port when there is none. Not open when the
 *  system has no socket to give. */
os::Socket chnSockOpenBound(bool stream, const chnLocalBinding& binding);

/** What a failure of the system's sockets means here. */
chnErr chnSockFailure(os::SocketError error);

/** The result of a socket operation; most succeed, which takes no look at the failures. */
inline chnErr chnSockError(os::SocketError error) {
  return error == os::SocketError::kNone ? kChnOk : chnSockFailure(error);
}

/** Writes to a stream, and keeps what the socket does not take at once. */
class chnStreamWriter {
 public:
  /** Sends what is left over, then the bytes. Having to wait is no failure. */
  chnErr Send(os::Socket& socket, std::string_view bytes = {});

  void DropUnsent() { unsent_.clear(); }

 private:
  std::string unsent_;
};

}  // namespace korvo
