// CSTagBuffer, the byte form of a tag object and of a business card. All numbers are big-endian.
//
//   u16 magic, u16 version, u32 total length, u32 header length, u16 count
//   count entries: u8 type, u8 tag length, the tag, and a value in the form of the type's top three bits
//   the data area, at the header length: the blocks that entries refer to
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvo {

inline constexpr uint16_t kTagBufferVersion = 0x0101;
inline constexpr size_t kLongestTag = 255;  // and the longest short text
inline constexpr int kMostTagEntries = 65535;

/** The types that carry a value. A buffer may hold others. */
enum chTagType : uint8_t {
  kTagByte = 5,
  kTagUint16 = 6,
  kTagUint32 = 32,
  kTagText = 64,
  kTagBlock = 65,
  kTagOtherBlock = 66,
  kTagBlockWithText = 96,
  kTagFloat = 128,
};

/** One attribute. What its type does not use is zero or empty. */
struct chTagEntry {
  bool operator==(const chTagEntry&) const = default;

  uint8_t type = 0;
  std::string tag;
  uint32_t number = 0;  // for a float, its bits
  std::string block;    // also the text of kTagText
  std::string shortText;
};

struct chTagHead {
  uint16_t magic = 0;
  uint16_t version = 0;
  uint32_t totalLength = 0;
  uint32_t headerLength = 0;
  uint16_t count = 0;
};

class chTagWriter {
 public:
  void Add(const chTagEntry& entry);
  std::string Finish() const;

 private:
  std::string entries_;
  std::string data_;
  size_t lastEntryStart_ = 0;
  uint16_t count_ = 0;
};

/** The head as it stands, unchecked; zeros if the buffer is too short to have one. */
chTagHead chTagReadHead(std::string_view buffer);

/** Nothing if the buffer is malformed. */
std::optional<std::vector<chTagEntry>> chTagDecode(std::string_view buffer);

}  // namespace korvo
