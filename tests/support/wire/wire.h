// The far end of the network layer, played by hand over loopback sockets.
//
// Bytes are written as hexadecimal, with blanks anywhere and text in single quotes: "13 00000071 03'ada'".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/os/socket.h"

namespace korvo::test {

std::string Bytes(std::string_view notation);
std::string Hex(std::string_view bytes);
std::string Hex(os::Address address);

/** Whether the bytes are those of the notation, in which "?" stands for any digit and a final "..." for any
 *  further bytes. */
bool BytesMatch(std::string_view bytes, std::string_view notation);

/** The notation with "SSSS" replaced by the sequence of a request or an envelope. */
std::string WithSequenceOf(std::string_view request, std::string_view notation);

/** A data frame that carries the bytes. */
std::string DataFrame(os::Address address, std::string_view bytes);

/** A server or another member, on a UDP port of its own. */
class UdpHost {
 public:
  /** Bound to a free port of `host`, which lies in the loopback range. */
  explicit UdpHost(uint32_t host = os::kLoopbackHost);

  os::Address address() const { return socket_.LocalAddress(); }

  /** The datagrams that have come since the last call. */
  std::vector<std::string> Take();

  /** Those among them of one packet type; the others are dropped. */
  std::vector<std::string> Take(uint8_t type);

  /** The latest of them; empty when there is none. */
  std::string TakeLast();

  void SendBytes(std::string_view bytes);
  void Send(std::string_view notation) { SendBytes(Bytes(notation)); }
  void Answer(std::string_view request, std::string_view notation) {
    Send(WithSequenceOf(request, notation));
  }

  /** Where Send sends: the sender of the latest datagram, unless set by hand. */
  os::Address client;

 private:
  os::Socket socket_;
};

/** A listening TCP port, and the latest connection to it. */
class TcpHost {
 public:
  explicit TcpHost(os::Address address = {os::kLoopbackHost, 0});

  os::Address address() const { return listener_.LocalAddress(); }

  /** Moves on to the next connection, if one is waiting. */
  bool Accept();

  /** The bytes that have come since the last call. */
  std::string Take();

  void SendBytes(std::string_view bytes);
  void Send(std::string_view notation) { SendBytes(Bytes(notation)); }
  void HangUp();

 private:
  os::Socket listener_;
  os::Socket stream_;
};

}  // namespace korvo::test
