/*
 * Reads and writes the fields of packets, whose integers are big-endian and may be packed into
 * fewer bytes. Reader takes its input through bytes(), where the length is checked, so callers can
 * read several fields and ask ok() once at the end.
 */
#include "server/wire/codec.h"

namespace korvo::server {
namespace {

/** A packed integer is a prefix, a sign bit and `bits` of value; a negative one is stored plus Limit(). */
struct PackedForm {
  std::size_t size;
  int bits;
  std::uint32_t prefix;

  constexpr std::int32_t Limit() const { return (1 << bits) - 1; }
};

constexpr PackedForm kPackedForms[] = {{1, 6, 0b0}, {2, 13, 0b10}, {3, 20, 0b110}, {4, 27, 0b1110}};
constexpr std::uint8_t kUnpackedMark = 0xF0;
constexpr std::size_t kMaxText = 255;

}  // namespace

BytesView Reader::bytes(std::size_t count) {
  if (count > rest_.size()) {
    ok_ = false;
    // With nothing left, a later, shorter read cannot succeed on bytes that belong to another
    // field.
    rest_ = {};
    return {};
  }
  const BytesView taken = rest_.substr(0, count);
  rest_.remove_prefix(count);
  return taken;
}

std::uint32_t Reader::Number(std::size_t size) {
  std::uint32_t value = 0;
  for (const char byte : bytes(size)) value = value << 8 | static_cast<std::uint8_t>(byte);
  return value;
}

std::int32_t Reader::packed() {
  const std::uint32_t first = u8();
  for (const PackedForm& form : kPackedForms) {
    if (first >> (8 - form.size) != form.prefix) continue;
    const std::uint32_t word = first << (8 * (form.size - 1)) | Number(form.size - 1);
    const std::int32_t value = static_cast<std::int32_t>(word) & form.Limit();
    // For example, 0x7A has the sign bit set and 58 as its value, which gives 58 - 63 = -5.
    return (word >> form.bits & 1) ? value - form.Limit() : value;
  }
  // The first byte begins with 1111, so a plain 32-bit number follows it.
  return static_cast<std::int32_t>(u32());
}

Address Reader::address() {
  const std::uint32_t host = u32();
  return {host, u16()};
}

// Bits above the field's size are dropped: u8(300) writes 44.
Writer& Writer::Number(std::size_t value, std::size_t size) {
  while (size-- > 0) out_.push_back(static_cast<char>(value >> (8 * size)));
  return *this;
}

Writer& Writer::packed(std::int32_t value) {
  for (const PackedForm& form : kPackedForms) {
    // The range is symmetric: 63 and -63 fit in one byte, while 64 takes two.
    if (value > form.Limit() || value < -form.Limit()) continue;
    const std::uint32_t sign = value < 0 ? 1 : 0;
    const auto stored = static_cast<std::uint32_t>(value < 0 ? value + form.Limit() : value);
    return Number((form.prefix << 1 | sign) << form.bits | stored, form.size);
  }
  return u8(kUnpackedMark).i32(value);
}

Writer& Writer::turn(const Pose& pose) {
  for (const std::uint8_t byte : pose.turn) u8(byte);
  return *this;
}

Writer& Writer::text(BytesView value) {
  value = value.substr(0, kMaxText);
  return u8(value.size()).bytes(value);
}

Writer& Writer::bytes(BytesView value) {
  out_.append(value);
  return *this;
}

BytesView UpToNul(BytesView bytes) { return bytes.substr(0, bytes.find('\0')); }

}  // namespace korvo::server
