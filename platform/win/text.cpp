/*
 * Converts byte texts to characters and back. DecodeText tries strict UTF-8 first, and only when
 * DecodeUtf8 returns nothing does it hand the whole text to iconv with the current code page; one
 * text is never split between the two. ToUtf8 chains decoding and encoding, and CutToBytes uses
 * the same UTF-8 test. The code page is the only shared state, and is atomic.
 */
#include "platform/win/text.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <optional>

namespace korvo {
namespace {

constexpr int kWesternCodePage = 1252;
constexpr std::array kDoubleByteCodePages = {932, 936, 949, 950};
constexpr char32_t kReplacement = U'\ufffd';
constexpr char32_t kLastCharacter = 0x10ffff;
constexpr char32_t kFirstSurrogate = 0xd800;
constexpr char32_t kLastSurrogate = 0xdfff;
constexpr int kBitsPerTrailByte = 6;
constexpr unsigned kTrailMask = 0x3f;
constexpr unsigned kTrailMark = 0x80;

/** By the number of trail bytes: how the lead byte is marked, and the first character that needs them. */
struct Utf8Form {
  unsigned mask;
  unsigned mark;
  char32_t first;
};
// The index is the number of trail bytes. Lead byte 0xe2 masked with 0xf0 gives 0xe0, so it
// matches entry 2 and needs two more bytes; a stray trail byte such as 0x80 matches none.
constexpr std::array<Utf8Form, 4> kForms = {
    {{0x80, 0, 0}, {0xe0, 0xc0, 0x80}, {0xf0, 0xe0, 0x800}, {0xf8, 0xf0, 0x10000}}};

std::atomic<int> g_codePage = kWesternCodePage;

bool IsTrailByte(char byte) { return (static_cast<unsigned char>(byte) & ~kTrailMask) == kTrailMark; }

bool IsCharacter(char32_t value) {
  return value <= kLastCharacter && (value < kFirstSurrogate || value > kLastSurrogate);
}

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string characters;
  bool sawMultibyte = false;
  while (!text.empty()) {
    const auto lead = static_cast<unsigned char>(text.front());
    const auto form = std::find_if(kForms.begin(), kForms.end(),
                                   [&](const Utf8Form& f) { return (lead & f.mask) == f.mark; });
    if (form == kForms.end()) return std::nullopt;
    const auto trailCount = static_cast<std::size_t>(form - kForms.begin());
    const std::string_view trail = text.substr(1, trailCount);
    if (!std::all_of(trail.begin(), trail.end(), IsTrailByte)) return std::nullopt;
    // A lone last byte after plain ASCII is far more likely "caf\xe9" than a character cut short.
    if (trail.size() < trailCount)
      return sawMultibyte || !trail.empty() ? std::optional(characters) : std::nullopt;

    // The lead byte gives the high bits and each trail byte six more: 0xc3 0xa9 starts as 3, and 3
    // << 6 | 0x29 makes 0xe9.
    char32_t value = lead & ~form->mask;
    for (const char byte : trail)
      value = (value << kBitsPerTrailByte) | (static_cast<unsigned char>(byte) & kTrailMask);
    // Rejects a character spelled with more bytes than it needs, such as 0xc0 0x80 for 0, as well
    // as surrogates and values past the last character.
    if (value < form->first || !IsCharacter(value)) return std::nullopt;
    characters += value;
    sawMultibyte |= trailCount > 0;
    text.remove_prefix(1 + trailCount);
  }
  return characters;
}

std::u32string DecodeCodePage(std::string text, int codePage) {
  iconv_t converter = iconv_open("WCHAR_T", ("CP" + std::to_string(codePage)).c_str());
  if (reinterpret_cast<std::intptr_t>(converter) == -1) {
    // An unavailable page falls back to 1252; if that cannot be opened either, each byte becomes
    // U+FFFD, which also ends the recursion.
    return codePage != kWesternCodePage ? DecodeCodePage(std::move(text), kWesternCodePage)
                                        : std::u32string(text.size(), kReplacement);
  }

  std::u32string result(text.size(), U'\0');
  char* in = text.data();
  char* out = reinterpret_cast<char*>(result.data());
  std::size_t inLeft = text.size();
  std::size_t outLeft = result.size() * sizeof(char32_t);
  while (inLeft > 0) {
    iconv(converter, &in, &inLeft, &out, &outLeft);
    // Some pages hold a letter back in case a combining mark follows.
    iconv(converter, nullptr, nullptr, &out, &outLeft);
    if (inLeft == 0 || outLeft == 0) break;
    // iconv stopped at a byte it cannot convert, which is replaced and skipped. outLeft counts
    // free bytes, so with 5 slots and 12 bytes left the next slot is 5 - 3 = 2.
    result[result.size() - outLeft / sizeof(char32_t)] = kReplacement;
    out += sizeof(char32_t);
    outLeft -= sizeof(char32_t);
    ++in;
    --inLeft;
  }
  iconv_close(converter);
  result.resize(result.size() - outLeft / sizeof(char32_t));
  return result;
}

}  // namespace

void SetCodePage(int codePage) { g_codePage = codePage; }

int GetCodePage() { return g_codePage; }

bool IsDoubleByteCodePage() {
  return std::find(kDoubleByteCodePages.begin(), kDoubleByteCodePages.end(), GetCodePage()) !=
         kDoubleByteCodePages.end();
}

std::u32string DecodeText(std::string_view text) {
  if (auto characters = DecodeUtf8(text)) return std::move(*characters);
  return DecodeCodePage(std::string(text), GetCodePage());
}

std::string ToUtf8(std::string_view text) {
  const bool ascii =
      std::all_of(text.begin(), text.end(), [](unsigned char byte) { return byte < kTrailMark; });
  return ascii ? std::string(text) : EncodeUtf8(DecodeText(text));
}

std::string EncodeUtf8(std::u32string_view characters) {
  std::string text;
  for (char32_t value : characters) {
    if (!IsCharacter(value)) value = kReplacement;
    // Goes down from the longest form to the first that the value reaches; entry 0 begins at 0, so
    // the search ends. U+20AC settles on two trail bytes and becomes 0xe2 0x82 0xac.
    std::size_t trailCount = kForms.size() - 1;
    while (value < kForms[trailCount].first) --trailCount;
    text += static_cast<char>(kForms[trailCount].mark | (value >> (kBitsPerTrailByte * trailCount)));
    while (trailCount-- > 0) {
      text += static_cast<char>(kTrailMark | ((value >> (kBitsPerTrailByte * trailCount)) & kTrailMask));
    }
  }
  return text;
}

std::string_view CutToBytes(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // Only UTF-8 has its cut moved back: with a limit of 1, 0xc3 0xa9 is cut to nothing, as the
  // second byte is a trail byte. Other text is cut at the limit itself.
  if (DecodeUtf8(text)) {
    while (limit > 0 && IsTrailByte(text[limit])) --limit;
  }
  return text.substr(0, limit);
}

}  // namespace korvo
