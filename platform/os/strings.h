#pragma once

#include <cstdarg>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Byte strings. Case means ASCII case, and numbers are read in the C locale, whatever the user's is.
namespace korvo {

inline constexpr std::string_view kBlanks = " \t\r\n\v\f";

std::string ToLower(std::string_view text);
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);

/** The first position of `part` at or after `from`, or npos. */
size_t FindNoCase(std::string_view text, std::string_view part, size_t from = 0);

inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

std::string_view TrimLeft(std::string_view text, std::string_view blanks = kBlanks);
std::string_view TrimRight(std::string_view text, std::string_view blanks = kBlanks);
std::string_view Trim(std::string_view text, std::string_view blanks = kBlanks);

/** The fields between separators, empty ones included. An empty text has one empty field. */
std::vector<std::string_view> Split(std::string_view text, char separator);

/** The lines of a text without their LF or CR LF. A final line break starts no further line. */
std::vector<std::string_view> SplitLines(std::string_view text);

/** `text` with every `from` replaced; what was put in is not searched again. */
std::string Replaced(std::string_view text, std::string_view from, std::string_view to);

/** printf into a string. */
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* format, va_list arguments) __attribute__((format(printf, 1, 0)));

/** The number that a text begins with, as atoi reads it: 0 without one, and clamped to the type. */
int32_t LeadingInt(std::string_view text);

/** The same for a real number, as atof reads it. */
double LeadingDouble(std::string_view text);

/** The number that is the whole text, or nothing. */
std::optional<int64_t> ParseInt(std::string_view text, int base = 10);

/** Writes every byte but letters, digits, "-._~" and those in `keep` as %XX. */
std::string PercentEncode(std::string_view text, std::string_view keep = {});

/** Undoes %XX; a malformed escape stays as it is. */
std::string PercentDecode(std::string_view text);

}  // namespace korvo
