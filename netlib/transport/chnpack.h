// Reading and writing the big-endian fields of packets and frames.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "netlib/transport/packet.h"
#include "platform/os/address.h"

namespace korvo {

/** A cursor that never leaves its packet. A read past the end gives zero or nothing, and fails for good. */
class PacketReader {
 public:
  explicit PacketReader(std::string_view packet) : rest_(packet) {}

  bool ok() const { return ok_; }
  bool atEnd() const { return rest_.empty(); }
  size_t remaining() const { return rest_.size(); }

  std::string_view bytes(size_t count) {
    if (count > rest_.size()) {
      ok_ = false;
      return rest_ = {};
    }
    const std::string_view taken(rest_.data(), count);
    rest_.remove_prefix(count);
    return taken;
  }
  PacketReader& skip(size_t count) {
    bytes(count);
    return *this;
  }
  std::string_view rest() { return bytes(rest_.size()); }

  uint8_t u8() { return static_cast<uint8_t>(Number<1>()); }
  uint16_t u16() { return static_cast<uint16_t>(Number<2>()); }
  uint32_t u32() { return Number<4>(); }
  int16_t i16() { return static_cast<int16_t>(u16()); }
  int32_t i32() { return static_cast<int32_t>(u32()); }

  /** A length byte and that many bytes. */
  std::string_view text() { return bytes(u8()); }
  os::Address address() { return {u32(), u16()}; }

  /** The next four bytes as a number, without taking them; zero bytes stand for those past the end. */
  uint32_t peekU32() const {
    if (rest_.size() >= sizeof(uint32_t)) return PacketReader(rest_).u32();
    uint32_t word = 0;
    for (size_t i = 0; i < sizeof(uint32_t); ++i)
      word = word << 8 | (i < rest_.size() ? static_cast<uint8_t>(rest_[i]) : 0u);
    return word;
  }

  /** Takes the zero byte that marks data of another kind than text, if it is there and is not the last. */
  bool takeKindMark() { return rest_.size() > 1 && rest_.front() == '\0' && skip(1).ok(); }

 private:
  // Spelt out byte by byte, so that the compiler makes one load of it.
  template <size_t kSize>
  uint32_t Number() {
    const std::string_view field = bytes(kSize);
    if (field.empty()) return 0;
    const auto bigEndian = [&field]<size_t... kIndex>(std::index_sequence<kIndex...>) {
      return ((uint32_t{static_cast<uint8_t>(field[kIndex])} << 8 * (kSize - 1 - kIndex)) | ...);
    };
    return bigEndian(std::make_index_sequence<kSize>());
  }

  std::string_view rest_;
  bool ok_ = true;
};

/** Lays a packet out. A text that is too long for its length byte fails it for good. */
class PacketWriter {
 public:
  PacketWriter() { packet_.reserve(kUsualSize); }
  explicit PacketWriter(chnPacketType type) : PacketWriter() { u8(type); }
  /** Writes into the room of an empty string. */
  PacketWriter(chnPacketType type, std::string room) : packet_(std::move(room)) {
    packet_.reserve(kUsualSize);
    u8(type);
  }

  bool ok() const { return ok_; }
  size_t size() const { return packet_.size(); }
  std::string_view view() const { return packet_; }
  std::string take() { return std::move(packet_); }

  PacketWriter& u8(uint8_t value) {
    packet_.push_back(static_cast<char>(value));
    return *this;
  }
  PacketWriter& u16(uint16_t value) { return Number<2>(value); }
  PacketWriter& u32(uint32_t value) { return Number<4>(value); }
  PacketWriter& i32(int32_t value) { return u32(static_cast<uint32_t>(value)); }
  PacketWriter& bytes(std::string_view value) {
    packet_.append(value);
    return *this;
  }
  PacketWriter& text(std::string_view value) {
    ok_ = ok_ && value.size() <= kMaxText;
    return u8(static_cast<uint8_t>(value.size())).bytes(value);
  }
  PacketWriter& address(os::Address value) { return u32(value.host).u16(value.port); }

 private:
  static constexpr size_t kUsualSize = 120;

  // Appended at once, which spares a test of the room for each byte.
  template <size_t kSize>
  PacketWriter& Number(uint32_t value) {
    char field[kSize];
    for (size_t i = 0; i < kSize; ++i) field[i] = static_cast<char>(value >> (8 * (kSize - 1 - i)));
    packet_.append(field, kSize);
    return *this;
  }

  std::string packet_;
  bool ok_ = true;
};

/** The few bytes that head a packet, laid out on the stack to be copied into it at once. Writing past its
 *  capacity fails it for good. */
template <size_t kCapacity>
class PacketHead {
 public:
  bool ok() const { return ok_; }
  std::string_view view() const { return {bytes_.data(), size_}; }

  PacketHead& u8(uint8_t value) { return Number<1>(value); }
  PacketHead& u16(uint16_t value) { return Number<2>(value); }
  PacketHead& u32(uint32_t value) { return Number<4>(value); }

 private:
  template <size_t kSize>
  PacketHead& Number(uint32_t value) {
    if (kCapacity - size_ < kSize) {
      ok_ = false;
      return *this;
    }
    for (size_t i = 0; i < kSize; ++i) bytes_[size_ + i] = static_cast<char>(value >> (8 * (kSize - 1 - i)));
    size_ += kSize;
    return *this;
  }

  std::array<char, kCapacity> bytes_;
  size_t size_ = 0;
  bool ok_ = true;
};

/** A packed integer takes one to five bytes; the shortest form is written. */
void chibuildPackCoord(PacketWriter& out, int32_t value);

/** The magnitude bits of the one-byte form of a packed integer. */
constexpr int kPackedShortestBits = 6;

/** Takes a packed integer whose first bytes, and zero bytes for any past the end, are `word`. */
inline int32_t rcvpackTakeCoord(PacketReader& in, uint32_t word) {
  // The leading one bits of the prefix count the bytes that follow; each adds seven bits to the magnitude.
  const int following = std::countl_one(word);
  if (following >= 4) return in.skip(1).i32();
  in.skip(following + 1);
  // Without its prefix, the sign bit leads: shifted down arithmetically, the field is the sign extended over
  // the magnitude, which is one below the value when negative, for that carries the form's largest magnitude.
  const auto field =
      static_cast<int32_t>(word << (following + 1)) >> (32 - kPackedShortestBits - 1 - 7 * following);
  return field - (field >> 31);
}

struct rcvpackCoordRead {
  int32_t value;
  PacketReader rest;
};

/** The same near the end of a packet. The reader is taken and given back by value, so that the callers' own
 *  can stay in registers. */
rcvpackCoordRead rcvpackUnpackShortCoord(PacketReader in);

/** Reads a packed integer. Positions carry several, so most are read here with one load and no call. */
inline int32_t rcvpackUnpackCoord(PacketReader& in) {
  if (in.remaining() < sizeof(uint32_t)) {
    const rcvpackCoordRead read = rcvpackUnpackShortCoord(in);
    in = read.rest;
    return read.value;
  }
  return rcvpackTakeCoord(in, in.peekU32());
}

/** The type byte; 0, which is no type, for an empty packet. */
inline uint8_t chnpackType(std::string_view packet) { return PacketReader(packet).u8(); }

/** The message inside a PKT_RELIABLE; any other packet is its own message. */
inline std::string_view chnpackMessage(std::string_view packet) {
  return chnpackType(packet) == PKT_RELIABLE ? PacketReader(packet).skip(kEnvelopeHead).rest() : packet;
}

/** The sequence that follows the type byte of a PKT_RELIABLE; 0, which no envelope carries, when it is cut
 *  short. */
inline uint16_t chnpackEnvelopeSequence(std::string_view envelope) {
  return PacketReader(envelope).skip(1).u16();
}

/** The id that follows the type byte in most packets. */
inline uint32_t chnpackId(std::string_view packet) { return PacketReader(packet).skip(1).u32(); }

/** The bytes with a NUL at their end: one is added unless it is there, or there are no bytes. */
std::string chnpackTerminated(std::string_view bytes);

/** Received data as its event carries it, written over `data` in its own room: only text gets a NUL. The
 * bytes must not lie in `data`, so they are appended to it emptied, which spares the check for an overlap. */
inline void chnpackSetData(uint8_t kind, std::string_view bytes, std::string& data) {
  data.clear();
  data.append(bytes);
  if (kind == kDataKindText && !data.empty() && data.back() != '\0') data.push_back('\0');
}
inline std::string chnpackData(uint8_t kind, std::string_view bytes) {
  std::string data;
  chnpackSetData(kind, bytes, data);
  return data;
}

inline std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
inline std::string_view AsText(std::span<const uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace korvo
