#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/os/address.h"
#include "platform/os/clock.h"

namespace korvo::server {

using Bytes = std::string;
using BytesView = std::string_view;
using os::Address;

using os::Ticks;

/** A place in hundredths of a unit, and the four orientation bytes. */
struct Pose {
  std::array<std::int32_t, 3> at{};
  std::array<std::uint8_t, 4> turn{};

  bool operator==(const Pose&) const = default;
};

/** Reads big-endian fields. A read past the end yields zeros and makes ok() false for good. */
class Reader {
 public:
  explicit Reader(BytesView bytes) : rest_(bytes) {}

  std::uint8_t u8() { return static_cast<std::uint8_t>(Number(1)); }
  std::uint16_t u16() { return static_cast<std::uint16_t>(Number(2)); }
  std::uint32_t u32() { return Number(4); }
  std::int32_t packed();
  Address address();
  /** A length byte and that many bytes. */
  BytesView text() { return bytes(u8()); }
  BytesView bytes(std::size_t count);
  BytesView rest() { return bytes(rest_.size()); }

  std::size_t left() const { return rest_.size(); }
  bool ok() const { return ok_; }

 private:
  std::uint32_t Number(std::size_t size);

  BytesView rest_;
  bool ok_ = true;
};

/** Appends big-endian fields. */
class Writer {
 public:
  Writer& u8(std::size_t value) { return Number(value, 1); }
  Writer& u16(std::size_t value) { return Number(value, 2); }
  Writer& u32(std::size_t value) { return Number(value, 4); }
  Writer& i32(std::int32_t value) { return u32(static_cast<std::uint32_t>(value)); }
  /** The shortest packed form that holds the value. */
  Writer& packed(std::int32_t value);
  Writer& address(Address value) { return u32(value.host).u16(value.port); }
  Writer& turn(const Pose& pose);
  /** A length byte and the first 255 bytes at most. */
  Writer& text(BytesView value);
  Writer& bytes(BytesView value);

  const Bytes& data() const { return out_; }
  std::size_t size() const { return out_.size(); }

 private:
  Writer& Number(std::size_t value, std::size_t size);

  Bytes out_;
};

/** What stands before the first NUL. */
BytesView UpToNul(BytesView bytes);

/** An address as one number, to index by. */
inline std::uint64_t KeyOf(Address address) { return std::uint64_t{address.host} << 16 | address.port; }

}  // namespace korvo::server
