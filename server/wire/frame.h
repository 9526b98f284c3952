#pragma once

#include <optional>

#include "server/wire/codec.h"

namespace korvo::server {

/** What carries a datagram, with its far address, over TCP or through the tunnel. */
struct Frame {
  enum Command : std::uint16_t { kData = 10, kHello = 11, kPluginHello = 12, kAccepted = 21 };

  std::uint16_t command = kData;
  Address address;
  BytesView payload;

  /** The size of the frame that a stream begins with; 0 until its length field is there. */
  static std::size_t SizeOf(BytesView stream);
  static bool IsValidSize(std::size_t size);
  /** Nothing for a frame that is cut short or of another version. */
  static std::optional<Frame> Parse(BytesView bytes);

  Bytes Encode() const;
};

/** A frame as the text that follows "t=" in the tunnel, and back. */
std::string ToTunnelText(BytesView frame);
Bytes FromTunnelText(std::string_view text);

}  // namespace korvo::server
