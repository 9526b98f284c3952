#include "netlib/transport/chnsock.h"

#include <utility>

#include "netlib/transport/chnpack.h"

namespace korvo {
namespace {

using os::SocketError;

constexpr int kLookupTries = 10;

constexpr std::pair<SocketError, chnErr> kSocketErrors[] = {
    {SocketError::kWouldBlock, kChnWouldBlock},
    {SocketError::kInProgress, kChnConnectUnderWay},
    {SocketError::kAlready, kChnAlreadyConnecting},
    {SocketError::kInterrupted, kChnInterrupted},
    {SocketError::kInvalid, kChnBadArgument},
    {SocketError::kNotSocket, kChnNotConnected},
    {SocketError::kNotConnected, kChnNotConnected},
    {SocketError::kIsConnected, kChnAlreadyConnected},
    {SocketError::kRefused, kChnConnectionRefused},
    {SocketError::kReset, kChnConnectionLost},
    {SocketError::kTimedOut, kChnConnectTimedOut},
    {SocketError::kAddressInUse, kChnConnectAddressInUse},
    {SocketError::kAddressNotAvailable, kChnHostUnreachable},
    {SocketError::kHostUnreachable, kChnHostUnreachable},
    {SocketError::kNetworkUnreachable, kChnNetUnreachable},
    {SocketError::kNetworkDown, kChnNetDown},
    {SocketError::kMessageSize, kChnMessageTooLong},
    {SocketError::kNoBuffers, kChnNoBuffers},
};

// Ports are handed out in turn, so that a port just closed rests before it is used again.
bool BindInRange(os::Socket& socket, const chnLocalBinding& binding) {
  static uint16_t lastPort = UINT16_MAX;
  for (int left = binding.highPort - binding.lowPort + 1; left > 0; --left) {
    const bool wraps = lastPort >= binding.highPort || lastPort < binding.lowPort;
    lastPort = wraps ? binding.lowPort : static_cast<uint16_t>(lastPort + 1);
    if (socket.Bind({binding.host, lastPort}) == SocketError::kNone) return true;
  }
  return false;
}

}  // namespace

chnErr chnSockFailure(SocketError error) {
  for (const auto& row : kSocketErrors) {
    if (row.first == error) return row.second;
  }
  return kChnSocketFailure;
}

chnErr chnResolveHost(std::string_view name, uint32_t& host) {
  if (name.empty()) return kChnBadArgument;
  for (int tries = 0; tries < kLookupTries; ++tries) {
    const os::LookupResult found = os::LookUpHost(std::string(name));
    switch (found.error) {
      case os::LookupError::kNone: host = found.host; return kChnOk;
      case os::LookupError::kNotFound: return kChnHostNotFound;
      case os::LookupError::kNoData: return kChnLookupFailed;
      case os::LookupError::kTryAgain: break;
    }
  }
  return kChnLookupTryAgain;
}

os::Socket chnSockOpenBound(bool stream, const chnLocalBinding& binding) {
  os::Socket socket = stream ? os::Socket::Tcp() : os::Socket::Udp();
  if (socket.IsOpen() && !BindInRange(socket, binding) && socket.Bind({}) != SocketError::kNone)
    socket.Close();
  return socket;
}

chnErr chnStreamWriter::Send(os::Socket& socket, std::string_view bytes) {
  unsent_.append(bytes);
  if (unsent_.empty()) return kChnOk;
  const os::Transfer sent = socket.Send(AsBytes(unsent_));
  unsent_.erase(0, sent.bytes);
  return sent.error == SocketError::kWouldBlock ? kChnOk : chnSockError(sent.error);
}

}  // namespace korvo
