#include "netlib/transport/chstring.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvo {
namespace {

bool EndsLine(char character) { return character == '\0' || character == '\r' || character == '\n'; }

#if defined(__SSE2__)
constexpr std::ptrdiff_t kBlock = sizeof(__m128i);

// Bytes at or below CR: one comparison finds them all, and most of a line has none.
__m128i LowIn(__m128i bytes) { return _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8('\r')), bytes); }

__m128i BlockAt(const char* block) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(block)); }

// The least byte in each place of the two blocks from `blocks` on: it is at or below CR where theirs is.
__m128i LeastOfTwo(const char* blocks) { return _mm_min_epu8(BlockAt(blocks), BlockAt(blocks + kBlock)); }

// Whether a NUL, CR or LF may lie in the two blocks, or in the four, from `blocks` on.
bool MayEndLineInTwo(const char* blocks) { return _mm_movemask_epi8(LowIn(LeastOfTwo(blocks))) != 0; }
bool MayEndLineInFour(const char* blocks) {
  return _mm_movemask_epi8(LowIn(_mm_min_epu8(LeastOfTwo(blocks), LeastOfTwo(blocks + 2 * kBlock)))) != 0;
}

// One bit for each of the sixteen bytes that is a NUL, CR or LF.
unsigned LineEndsIn(const char* block) {
  const __m128i bytes = BlockAt(block);
  if (_mm_movemask_epi8(LowIn(bytes)) == 0) return 0;
  const __m128i breaks =
      _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')));
  return static_cast<unsigned>(
      _mm_movemask_epi8(_mm_or_si128(breaks, _mm_cmpeq_epi8(bytes, _mm_setzero_si128()))));
}
#endif

// The first NUL, CR or LF from `from` on, or the end, in a text that starts at `begin`. Every chat line comes
// through here, and most have no break at all, so the search runs once over the whole line, sixty-four bytes
// at a time and then fewer where the processor can compare them so.
const char* FindLineEnd(const char* begin, const char* from, const char* end) {
#if defined(__SSE2__)
  while (end - from >= 4 * kBlock && !MayEndLineInFour(from)) from += 4 * kBlock;
  if (end - from >= 2 * kBlock && !MayEndLineInTwo(from)) from += 2 * kBlock;
  for (; end - from >= kBlock; from += kBlock) {
    if (const unsigned ends = LineEndsIn(from)) return from + std::countr_zero(ends);
  }
  // The bytes left are the last of the block that ends the text, when the text is long enough to hold one.
  if (from != end && end - begin >= kBlock) {
    const unsigned ends = LineEndsIn(end - kBlock) >> (kBlock - (end - from));
    return ends != 0 ? from + std::countr_zero(ends) : end;
  }
#endif
  return std::find_if(from, end, [](char character) { return EndsLine(character); });
}

}  // namespace

chString csosStrdup(const char* text) { return text != nullptr ? text : ""; }

// Each break ends a line, so a run of them ends empty lines, which are left out.
void csosNormalizeLines(std::string_view text, chString& joined) {
  constexpr std::string_view kLineBreak = "\r\n";
  joined.clear();
  const char* const end = text.data() + text.size();
  for (const char* line = text.data(); line != end;) {
    const char* const lineEnd = FindLineEnd(text.data(), line, end);
    if (lineEnd != line) {
      if (!joined.empty()) joined.append(kLineBreak);
      joined.append(line, static_cast<size_t>(lineEnd - line));
    }
    if (lineEnd == end || *lineEnd == '\0') return;
    line = lineEnd + 1;
  }
}

chString csosNormalizeLines(std::string_view text) {
  chString joined;
  csosNormalizeLines(text, joined);
  return joined;
}

}  // namespace korvo
