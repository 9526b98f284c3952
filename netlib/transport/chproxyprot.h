// The frames in which datagrams travel over TCP and through the tunnel, each with its far address.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/address.h"

namespace korvo {

enum class chnFrameCommand : uint16_t {
  kData = 10,
  kHello = 11,
  kHelloWithPlugIn = 12,
  kRedirect = 20,
  kAccepted = 21,
};

constexpr size_t kMaxFramePayload = 8192;

struct chnProxyFrame {
  chnFrameCommand command{};
  os::Address address;  // zero in a frame too short to hold one
  std::string_view payload;
};

std::string chnFrameHello(bool withPlugIn);
std::string chnFrameData(std::string_view datagram, os::Address to);

/** Reads one whole frame, its length field included. Nothing for a bad version or reserved field. */
std::optional<chnProxyFrame> chnFrameParse(std::string_view frame);

/** Cuts a byte stream into frames. */
class chnFrameSplitter {
 public:
  void Feed(std::string_view bytes);

  /** The next whole frame, good until the next Feed. Nothing while it is incomplete, or when broken. */
  std::optional<std::string_view> Next();

  /** Whether an impossible length was met. No frame boundary can be found after that. */
  bool broken() const { return broken_; }

 private:
  std::string buffer_;
  size_t taken_ = 0;
  bool broken_ = false;
};

}  // namespace korvo
