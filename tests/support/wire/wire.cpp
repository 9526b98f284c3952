/*
 * Turns the notation into bytes and back, and plays servers and members on sockets that a test
 * polls by hand. Bytes and BytesMatch both start from Digits, but matching stays with digits so
 * that a wildcard can stand for half a byte. On the hosts, Take drains what has arrived and Send
 * answers it. A UdpHost needs a datagram first, or a client set by hand, to know where to send.
 */
#include "tests/support/wire/wire.h"

#include <algorithm>
#include <array>

#include "netlib/transport/chnpack.h"
#include "platform/os/strings.h"

namespace korvo::test {
namespace {

using Buffer = std::array<uint8_t, 65536>;

// Hex digits in capitals, as Hex writes them.
std::string Capitals(std::string_view digits) {
  std::string result(digits);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; });
  return result;
}

// The notation as plain digits.
std::string Digits(std::string_view notation) {
  std::string digits;
  bool quoted = false;
  // The parts lie outside and inside the quotes by turns, beginning outside. "03'ada'" becomes
  // 03616461. A quote itself cannot be written as text.
  for (const std::string_view part : Split(notation, '\'')) {
    digits += quoted ? Hex(part) : Capitals(Replaced(part, " ", ""));
    quoted = !quoted;
  }
  return digits;
}

}  // namespace

std::string Bytes(std::string_view notation) {
  const std::string digits = Digits(notation);
  std::string bytes;
  // The digits must come in pairs, and wildcards have no value here.
  for (size_t i = 0; i < digits.size(); i += 2)
    bytes += static_cast<char>(ParseInt(digits.substr(i, 2), 16).value());
  return bytes;
}

std::string Hex(std::string_view bytes) {
  std::string digits;
  for (const uint8_t byte : AsBytes(bytes))
    digits += {"0123456789ABCDEF"[byte >> 4], "0123456789ABCDEF"[byte & 15]};
  return digits;
}

// Twelve digits, or six bytes: host 0x7F000001 with port 80 gives 7F0000010050.
std::string Hex(os::Address address) { return Format("%08X%04X", address.host, address.port); }

bool BytesMatch(std::string_view bytes, std::string_view notation) {
  std::string expected = Digits(notation);
  std::string actual = Hex(bytes);
  if (expected.ends_with("...")) {
    expected.resize(expected.size() - 3);
    actual = actual.substr(0, expected.size());
  }
  return std::equal(expected.begin(), expected.end(), actual.begin(), actual.end(),
                    [](char wanted, char digit) { return wanted == '?' || wanted == digit; });
}

std::string WithSequenceOf(std::string_view request, std::string_view notation) {
  // The sequence follows the type byte directly in a reliable packet, and four bytes later in
  // others.
  const uint16_t sequence = PacketReader(request).skip(chnpackType(request) == PKT_RELIABLE ? 1 : 5).u16();
  return Replaced(notation, "SSSS", Format("%04X", sequence));
}

std::string DataFrame(os::Address address, std::string_view bytes) {
  // The length leaves out its own two bytes: six bytes of fixed fields and six of address make 12.
  // Five bytes of content give 0011.
  return Bytes(Format("%04zX 0001 0000 000A", bytes.size() + 12) + Hex(address)).append(bytes);
}

UdpHost::UdpHost(uint32_t host) : socket_(os::Socket::Udp()) { socket_.Bind({host, 0}); }

std::vector<std::string> UdpHost::Take() {
  std::vector<std::string> datagrams;
  Buffer buffer;
  for (os::Address from;;) {
    const os::Transfer read = socket_.ReceiveFrom(buffer, from);
    // The status ends the loop, not the size, so an empty datagram is kept.
    if (!read.ok()) return datagrams;
    client = from;
    datagrams.emplace_back(AsText(std::span(buffer).first(read.bytes)));
  }
}

std::vector<std::string> UdpHost::Take(uint8_t type) {
  std::vector<std::string> datagrams = Take();
  std::erase_if(datagrams, [type](const std::string& datagram) { return chnpackType(datagram) != type; });
  return datagrams;
}

std::string UdpHost::TakeLast() {
  const std::vector<std::string> datagrams = Take();
  return datagrams.empty() ? "" : datagrams.back();
}

void UdpHost::SendBytes(std::string_view bytes) { socket_.SendTo(AsBytes(bytes), client); }

TcpHost::TcpHost(os::Address address) : listener_(os::Socket::Tcp()) { listener_.Listen(address); }

bool TcpHost::Accept() {
  os::Socket next = listener_.Accept();
  // Without a waiting connection the present stream stays in use.
  if (!next.IsOpen()) return false;
  stream_ = std::move(next);
  return true;
}

std::string TcpHost::Take() {
  std::string bytes;
  Buffer buffer;
  while (const size_t count = stream_.Receive(buffer).bytes) bytes += AsText(std::span(buffer).first(count));
  return bytes;
}

void TcpHost::SendBytes(std::string_view bytes) { stream_.Send(AsBytes(bytes)); }

// Unread bytes would turn the close into a reset, which may discard what was sent before it.
void TcpHost::HangUp() {
  Take();
  stream_.Close();
}

}  // namespace korvo::test
