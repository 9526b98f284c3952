#include "netlib/transport/chproxyprot.h"

#include "netlib/transport/chnpack.h"

namespace korvo {
namespace {

constexpr uint16_t kFrameVersion = 1;
constexpr size_t kLengthSize = 2;
constexpr size_t kShortHead = 8;

PacketWriter Head(chnFrameCommand command, size_t bodySize) {
  PacketWriter out;
  out.u16(static_cast<uint16_t>(kShortHead - kLengthSize + bodySize));
  out.u16(kFrameVersion).u16(0).u16(static_cast<uint16_t>(command));
  return out;
}

}  // namespace

std::string chnFrameHello(bool withPlugIn) {
  return Head(withPlugIn ? chnFrameCommand::kHelloWithPlugIn : chnFrameCommand::kHello, 0).take();
}

std::string chnFrameData(std::string_view datagram, os::Address to) {
  return Head(chnFrameCommand::kData, kAddressSize + datagram.size()).address(to).bytes(datagram).take();
}

std::optional<chnProxyFrame> chnFrameParse(std::string_view bytes) {
  PacketReader in(bytes);
  const uint16_t version = in.skip(kLengthSize).u16();
  const uint16_t reserved = in.u16();
  chnProxyFrame frame{static_cast<chnFrameCommand>(in.u16())};
  if (!in.ok() || version != kFrameVersion || reserved != 0) return std::nullopt;
  if (in.remaining() >= kAddressSize) {
    frame.address = in.address();
    frame.payload = in.rest();
  }
  return frame;
}

void chnFrameSplitter::Feed(std::string_view bytes) {
  buffer_.erase(0, taken_).append(bytes);
  taken_ = 0;
}

std::optional<std::string_view> chnFrameSplitter::Next() {
  const std::string_view waiting = std::string_view(buffer_).substr(taken_);
  if (waiting.size() < kLengthSize) return std::nullopt;
  const size_t size = PacketReader(waiting).u16() + kLengthSize;
  broken_ = size < kShortHead || size > kMaxDatagram;
  if (broken_ || waiting.size() < size) return std::nullopt;
  taken_ += size;
  return waiting.substr(0, size);
}

}  // namespace korvo
