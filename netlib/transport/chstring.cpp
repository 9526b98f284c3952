#include "netlib/transport/chstring.h"

#include <algorithm>
#include <cstring>

namespace korvo {
namespace {

// The search is left to memchr, as every chat line goes through here and most have no break at all.
const char* NextBreak(const char* from, const char* end) {
  const void* carriageReturn = std::memchr(from, '\r', end - from);
  const char* const before = carriageReturn != nullptr ? static_cast<const char*>(carriageReturn) : end;
  const void* lineFeed = std::memchr(from, '\n', before - from);
  return lineFeed != nullptr ? static_cast<const char*>(lineFeed) : before;
}

}  // namespace

chString csosStrdup(const char* text) { return text != nullptr ? text : ""; }

void csosNormalizeLines(std::string_view text, chString& joined) {
  const auto isBreak = [](char character) { return character == '\r' || character == '\n'; };
  text = text.substr(0, text.find('\0'));
  const char* const end = text.data() + text.size();
  joined.clear();
  joined.reserve(text.size());
  for (const char* line = std::find_if_not(text.data(), end, isBreak); line != end;) {
    const char* const lineEnd = NextBreak(line, end);
    if (!joined.empty()) joined += "\r\n";
    joined.append(line, lineEnd);
    line = std::find_if_not(lineEnd, end, isBreak);
  }
}

chString csosNormalizeLines(std::string_view text) {
  chString joined;
  csosNormalizeLines(text, joined);
  return joined;
}

}  // namespace korvo
