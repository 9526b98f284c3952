// The application object's text services.

#include <initializer_list>

#include "control/app/app.h"
#include "platform/os/strings.h"

namespace korvo {
namespace {

bool IsWordSeparator(char c) { return c == ' ' || c == '\n' || c == '\t'; }

bool IsWholeWord(std::string_view text, size_t begin, size_t end) {
  return (begin == 0 || IsWordSeparator(text[begin - 1])) &&
         (end == text.size() || IsWordSeparator(text[end]));
}

bool IsPlaceholderName(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }

// No trail byte of UTF-8 or of a double-byte code page equals "%", so walking bytes cannot split a character.
std::string FillPlaceholders(std::string_view format, std::initializer_list<std::string_view> inserts) {
  std::string result;
  for (size_t at = 0; at < format.size(); ++at) {
    // A percent sign at the end, or before something other than a digit or capital letter, is
    // copied as it is. In "%%1" the first sign stays and the second starts a placeholder.
    if (format[at] != '%' || at + 1 == format.size() || !IsPlaceholderName(format[at + 1])) {
      result += format[at];
      continue;
    }
    // '1' gives 0, the first insert. '0' gives -1, which wraps to a huge size_t, and 'A' gives 16,
    // so both fail the bound below and become "?".
    const auto index = static_cast<size_t>(format[++at] - '1');
    // Inserts are not scanned again: an insert that contains "%2" keeps it.
    result += index < inserts.size() ? inserts.begin()[index] : "?";
  }
  return result;
}

}  // namespace

std::optional<std::string> CKorvoApp::ReplaceAll(std::string_view text, std::string_view find,
                                                 std::string_view replacement, bool ignoreCase,
                                                 bool wholeWords) {
  if (find.empty()) return std::nullopt;
  std::string result;
  size_t copied = 0;
  for (size_t at = 0; at + find.size() <= text.size();) {
    const std::string_view candidate = text.substr(at, find.size());
    const bool matches = ignoreCase ? EqualsNoCase(candidate, find) : candidate == find;
    if (!matches || (wholeWords && !IsWholeWord(text, at, at + find.size()))) {
      ++at;
      continue;
    }
    result.append(text.substr(copied, at - copied)).append(replacement);
    // Matches do not overlap: finding "aa" in "aaa" replaces the first two bytes and sets both
    // positions to 2, leaving the last "a" for the tail.
    copied = at += find.size();
  }
  // The search text is not empty here, so a match leaves copied above 0 even at the start of the
  // text; 0 means there was none.
  if (copied == 0) return std::nullopt;
  return result.append(text.substr(copied));
}

void CKorvoApp::FormatString1(std::string& text, std::string_view insert) {
  text = FillPlaceholders(text, {insert});
}

void CKorvoApp::FormatString2(std::string& text, std::string_view insert1, std::string_view insert2) {
  text = FillPlaceholders(text, {insert1, insert2});
}

}  // namespace korvo
