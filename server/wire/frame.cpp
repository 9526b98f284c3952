/*
 * Converts frames to and from bytes, and those bytes to and from the text that the tunnel carries.
 * A frame is a length, a version, a zero and a command of two bytes each, then an address and the
 * payload.
 */
#include "server/wire/frame.h"

#include "server/wire/numbers.h"
#include "server/wire/protocol.h"

namespace korvo::server {
namespace {

constexpr std::uint16_t kFrameVersion = 1;
constexpr std::size_t kLengthFieldSize = 2;
constexpr std::size_t kShortHeadSize = 8;
// The short head and the six bytes of an address.
constexpr std::size_t kHeadSize = 14;

// Each byte of kEscaped travels as the letter at the same place in kEscapes.
constexpr std::string_view kEscaped{"\0\1\2\3\4\5\6\7\10\11&?+\xff\\<>= ", 19};
constexpr std::string_view kEscapes = "GHIJKLMNOPQRSTUVWX+";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

bool IsUpperOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
// Capitals and digits are left out because they serve as escapes and hexadecimal digits.
bool StandsForItself(char c) { return c > ' ' && c <= '~' && !IsUpperOrDigit(c); }

}  // namespace

// The length does not count its own two bytes: a frame without payload says 12 and takes 14. The
// result is 0 while the length itself is incomplete.
std::size_t Frame::SizeOf(BytesView stream) {
  return stream.size() < kLengthFieldSize ? 0 : Reader(stream).u16() + kLengthFieldSize;
}

bool Frame::IsValidSize(std::size_t size) { return size >= kShortHeadSize && size <= kMaxDatagram; }

std::optional<Frame> Frame::Parse(BytesView bytes) {
  Reader in(bytes);
  in.u16();
  if (in.u16() != kFrameVersion || in.u16() != 0) return std::nullopt;
  Frame frame;
  frame.command = in.u16();
  // A shorter frame carries a command alone, and its address and payload keep their defaults.
  if (bytes.size() >= kHeadSize) {
    frame.address = in.address();
    frame.payload = in.rest();
  }
  return in.ok() ? std::optional(frame) : std::nullopt;
}

Bytes Frame::Encode() const {
  Writer out;
  out.u16(kHeadSize - kLengthFieldSize + payload.size()).u16(kFrameVersion).u16(0).u16(command);
  return out.address(address).bytes(payload).data();
}

// The bytes 0x00, 'a' and 'A' become "Ga41": an escape, the character itself and two digits.
std::string ToTunnelText(BytesView frame) {
  std::string text;
  for (const char c : frame) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (const std::size_t escape = kEscaped.find(c); escape != std::string_view::npos) {
      text += kEscapes[escape];
    } else if (StandsForItself(c)) {
      text += c;
    } else {
      text += {kHexDigits[byte / kHexadecimal], kHexDigits[byte % kHexadecimal]};
    }
  }
  return text;
}

Bytes FromTunnelText(std::string_view text) {
  Bytes frame;
  // Holds the first digit of a pair until the second arrives; one left over at the end adds
  // nothing.
  std::optional<std::size_t> highDigit;
  for (const char c : text) {
    const std::size_t digit = kHexDigits.find(c);
    if (const std::size_t escape = kEscapes.find(c); escape != std::string_view::npos) {
      frame += kEscaped[escape];
    } else if (digit == std::string_view::npos) {
      // A real space travels as '+', so blanks in the text carry no data.
      if (kBlanks.find(c) == std::string_view::npos) frame += c;
    } else if (highDigit) {
      frame += static_cast<char>(*highDigit * kHexadecimal + digit);
      highDigit.reset();
    } else {
      highDigit = digit;
    }
  }
  return frame;
}

}  // namespace korvo::server
