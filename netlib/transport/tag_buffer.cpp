/*
 * Turns tag entries into the bytes of a CSTagBuffer and back. The writer gathers entry records and
 * block bytes in two strings, and Finish joins them behind a head. Records refer to blocks by
 * length and offset within the data area. Decoding checks the head against the buffer, then reads
 * the entries in order, and one bad entry fails the whole decode. An entry of an unknown type
 * keeps its type and tag but loses its value.
 */
#include "netlib/transport/tag_buffer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "netlib/transport/chnpack.h"

namespace korvo {
namespace {

constexpr uint16_t kMagic = 0x98B3;
constexpr uint16_t kOldestVersion = 0x0100;
constexpr size_t kHeadSize = 14;
constexpr size_t kHeadSizeWithoutCount = 12;
constexpr size_t kLeastEntrySize = 5;
// frexp gives a mantissa below 1 in size, so the scaled value fits an int32.
constexpr double kMantissaScale = 1e9;

// Any number of entries may refer to one block, so a small buffer could otherwise ask for all our memory.
constexpr uint64_t kMostRepeatedBytes = 16 << 20;

// The form of an entry's value. The three classes above these have none.
enum ValueClass : uint8_t {
  kClassShort = 0x00,
  kClassLong = 0x20,
  kClassBlock = 0x40,
  kClassBlockWithText = 0x60,
  kClassFloat = 0x80,
};

// The top three bits of a type byte name its class.
constexpr uint8_t kClassMask = 0xE0;

uint8_t ClassOf(uint8_t type) { return type & kClassMask; }

// 200 is written as 0xFFC8; the reader keeps the low byte and gets 200 again.
uint16_t SignExtended(uint32_t byte) { return static_cast<uint16_t>(static_cast<int8_t>(byte)); }

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// 1.5 is 0.75 * 2^1, written as 1 and 750000000. Infinity is written as 0.5 * 2^129, which is
// beyond a float's range and reads back as infinity.
void WriteFloat(PacketWriter& out, float value) {
  int exponent = 0;
  double mantissa = 0;  // which is what NaN, having no form of its own, becomes
  if (std::isfinite(value)) {
    mantissa = std::frexp(double{value}, &exponent);
  } else if (std::isinf(value)) {
    mantissa = std::copysign(0.5, value);
    exponent = std::numeric_limits<float>::max_exponent + 1;
  }
  out.i32(exponent).i32(static_cast<int32_t>(mantissa * kMantissaScale));
}

float ReadFloat(PacketReader& in) {
  // Read in a statement of its own, as two reads among the arguments of one call would have no
  // fixed order.
  const int32_t exponent = in.i32();
  return static_cast<float>(std::ldexp(in.i32() / kMantissaScale, exponent));
}

class EntryReader {
 public:
  EntryReader(std::string_view entries, std::string_view data)
      : in_(entries), data_(data), allowance_(data.size() + kMostRepeatedBytes) {}

  std::optional<chTagEntry> Next() {
    if (in_.remaining() < kLeastEntrySize) return std::nullopt;
    chTagEntry entry{.type = in_.u8()};
    entry.tag = UpToNul(in_.text());
    ReadValue(entry);
    return in_.ok() && blocksOk_ ? std::optional(std::move(entry)) : std::nullopt;
  }

 private:
  void ReadValue(chTagEntry& entry) {
    switch (entry.type) {
      case kTagByte: entry.number = static_cast<uint8_t>(in_.u16()); break;
      case kTagUint16: entry.number = in_.u16(); break;
      case kTagUint32: entry.number = in_.u32(); break;
      case kTagFloat: entry.number = std::bit_cast<uint32_t>(ReadFloat(in_)); break;
      case kTagText: entry.block = UpToNul(Block()); break;
      case kTagBlock:
      case kTagOtherBlock: entry.block = Block(); break;
      case kTagBlockWithText:
        entry.block = Block();
        entry.shortText = UpToNul(in_.text());
        break;
      default: SkipValue(ClassOf(entry.type));
    }
  }

  void SkipValue(uint8_t valueClass) {
    switch (valueClass) {
      case kClassShort: in_.u16(); break;
      case kClassLong: in_.u32(); break;
      case kClassBlock:
      case kClassFloat: in_.skip(2 * sizeof(uint32_t)); break;
      case kClassBlockWithText:
        Block();
        in_.text();
        break;
    }
  }

  std::string_view Block() {
    // 64 bits wide, so that length plus offset cannot wrap. In 32 bits, 16 + 0xFFFFFFF8 would give
    // 8 and pass the check.
    const uint64_t length = in_.u32();
    const uint64_t offset = in_.u32();
    // Overwritten by each block, which is enough because an entry reads at most one and decoding
    // stops at the first failure.
    blocksOk_ = offset + length <= data_.size() && length <= allowance_;
    if (!blocksOk_) return {};
    allowance_ -= length;
    return data_.substr(offset, length);
  }

  PacketReader in_;
  std::string_view data_;
  uint64_t allowance_;
  bool blocksOk_ = true;
};

}  // namespace

void chTagWriter::Add(const chTagEntry& entry) {
  PacketWriter out;
  out.u8(entry.type).text(entry.tag);
  // By class, so that an unknown type gets the zero value which every reader will skip.
  switch (const uint8_t valueClass = ClassOf(entry.type)) {
    case kClassShort:
      out.u16(entry.type == kTagByte ? SignExtended(entry.number) : static_cast<uint16_t>(entry.number));
      break;
    case kClassLong: out.u32(entry.number); break;
    case kClassFloat: WriteFloat(out, std::bit_cast<float>(entry.number)); break;
    case kClassBlock:
    case kClassBlockWithText:
      // The offset is the size of the data before this block, so it must be written before the
      // append below.
      out.u32(static_cast<uint32_t>(entry.block.size())).u32(static_cast<uint32_t>(data_.size()));
      data_ += entry.block;
      if (valueClass == kClassBlockWithText) out.text(entry.shortText);
      break;
  }
  lastEntryStart_ = entries_.size();
  entries_ += out.view();
  ++count_;
}

std::string chTagWriter::Finish() const {
  // Readers expect a least size of every entry, which one without a value or a tag falls short of.
  size_t headerLength =
      std::max(kHeadSize + entries_.size(), kHeadSizeWithoutCount + count_ * kLeastEntrySize);
  // The reader wants 5 bytes left at the start of the last entry. A lone entry of type 0xA0 with
  // an empty tag takes 2: the rule above gives max(16, 17) = 17, this one 14 + 0 + 5 = 19, and 3
  // zero bytes fill the gap.
  if (count_ > 0) headerLength = std::max(headerLength, kHeadSize + lastEntryStart_ + kLeastEntrySize);

  PacketWriter out;
  out.u16(kMagic).u16(kTagBufferVersion).u32(static_cast<uint32_t>(headerLength + data_.size()));
  std::string buffer = out.u32(static_cast<uint32_t>(headerLength)).u16(count_).bytes(entries_).take();
  // The padding does not disturb the blocks, whose offsets count from the end of the header.
  buffer.resize(headerLength);
  return buffer + data_;
}

chTagHead chTagReadHead(std::string_view buffer) {
  PacketReader in(buffer);
  const chTagHead head{in.u16(), in.u16(), in.u32(), in.u32(), in.u16()};
  return in.ok() ? head : chTagHead{};
}

std::optional<std::vector<chTagEntry>> chTagDecode(std::string_view buffer) {
  const chTagHead head = chTagReadHead(buffer);
  // A buffer too short for a head comes back with magic 0 and is refused here.
  if (head.magic != kMagic || head.version < kOldestVersion || head.totalLength != buffer.size() ||
      head.headerLength > head.totalLength ||
      head.headerLength < kHeadSizeWithoutCount + head.count * kLeastEntrySize) {
    return std::nullopt;
  }
  EntryReader reader(PacketReader(buffer.substr(0, head.headerLength)).skip(kHeadSize).rest(),
                     buffer.substr(head.headerLength));
  std::vector<chTagEntry> entries;
  // Header bytes after the last counted entry are ignored, which lets the padding pass.
  while (entries.size() < head.count) {
    std::optional<chTagEntry> entry = reader.Next();
    if (!entry) return std::nullopt;
    entries.push_back(std::move(*entry));
  }
  return entries;
}

}  // namespace korvo
