#pragma once

#include <string>
#include <string_view>

namespace korvo {

/// The library's buffer for texts and small binary blocks. A NUL always follows its bytes.
using chString = std::string;

/// The text together with its NUL, as the wire wants it.
inline std::string_view chStringWithNul(const chString& text) { return {text.c_str(), text.size() + 1}; }

/// A copy of a caller's text, which may be null and is then empty.
chString csosStrdup(const char* text);

/// The non-empty lines of the text, up to its first NUL, joined by CR LF.
chString csosNormalizeLines(std::string_view text);
/** The same into a buffer of the caller's, which keeps its room; the text must not lie in it. */
void csosNormalizeLines(std::string_view text, chString& joined);

}  // namespace korvo
