/*
 * Compares, cuts, formats and parses byte strings. Letters are folded by Lower and numbers are
 * read by from_chars, so neither depends on the locale. Functions that return a string_view, alone
 * or in a vector, return views into the caller's text, which must outlive them; those that return
 * a std::string build a new one.
 */
#include "platform/os/strings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

namespace korvo {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool SameLetter(char a, char b) { return Lower(a) == Lower(b); }

bool IsUnreserved(char c) {
  return (Lower(c) >= 'a' && Lower(c) <= 'z') || (c >= '0' && c <= '9') || Contains("-._~", {&c, 1});
}

// from_chars takes neither leading blanks nor a plus sign.
std::string_view NumberStart(std::string_view text) {
  text = TrimLeft(text);
  // "+-5" keeps its plus and so reads as 0, as with atoi; without the second test it would read as
  // -5.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  return text;
}

}  // namespace

std::string ToLower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = Lower(c);
  return result;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  const auto [inA, inB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end(), SameLetter);
  // An ended text counts as -1, below every byte, so "ab" sorts before "abc". The unsigned cast
  // puts bytes from 0x80 on after the ASCII ones.
  const int left = inA == a.end() ? -1 : static_cast<unsigned char>(Lower(*inA));
  const int right = inB == b.end() ? -1 : static_cast<unsigned char>(Lower(*inB));
  return static_cast<int>(left > right) - static_cast<int>(left < right);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameLetter);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

size_t FindNoCase(std::string_view text, std::string_view part, size_t from) {
  // Testing `at` first keeps the subtraction from wrapping when `from` lies past the end. An empty
  // `part` is found at `from` itself.
  for (size_t at = from; at <= text.size() && part.size() <= text.size() - at; ++at) {
    if (StartsWithNoCase(text.substr(at), part)) return at;
  }
  return std::string_view::npos;
}

std::string_view TrimLeft(std::string_view text, std::string_view blanks) {
  return text.substr(std::min(text.find_first_not_of(blanks), text.size()));
}

std::string_view TrimRight(std::string_view text, std::string_view blanks) {
  // For a text of nothing but blanks the search gives npos, and npos + 1 wraps to 0, so the result
  // is empty.
  return text.substr(0, text.find_last_not_of(blanks) + 1);
}

std::string_view Trim(std::string_view text, std::string_view blanks) {
  return TrimRight(TrimLeft(text, blanks), blanks);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> fields;
  for (size_t end = 0; (end = text.find(separator)) != std::string_view::npos; text.remove_prefix(end + 1)) {
    fields.push_back(text.substr(0, end));
  }
  fields.push_back(text);
  return fields;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines = Split(text, '\n');
  // Split returns at least one field, so back() is valid. Only one empty field goes: "a\n\n" still
  // gives "a" and an empty line.
  if (lines.back().empty()) lines.pop_back();
  for (std::string_view& line : lines) {
    if (line.ends_with('\r')) line.remove_suffix(1);
  }
  return lines;
}

std::string Replaced(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  size_t at = 0;
  // An empty `from` would be found at 0 again and again, so it replaces nothing.
  while (!from.empty() && (at = text.find(from)) != std::string_view::npos) {
    result.append(text.substr(0, at)).append(to);
    text.remove_prefix(at + from.size());
  }
  return result.append(text);
}

std::string FormatV(const char* format, va_list arguments) {
  // vsnprintf uses up the list it is given, so the measuring pass works on a copy.
  va_list measured;
  va_copy(measured, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measured);
  va_end(measured);
  std::string result(std::max(length, 0), '\0');
  std::vsnprintf(result.data(), result.size() + 1, format, arguments);
  return result;
}

std::string Format(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string result = FormatV(format, arguments);
  va_end(arguments);
  return result;
}

int32_t LeadingInt(std::string_view text) {
  text = NumberStart(text);
  int32_t value = 0;
  // from_chars leaves `value` alone when it fails: a text without digits keeps the 0, and an
  // overflow has to be clamped here by its sign.
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range) {
    return text.starts_with('-') ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
  }
  return value;
}

double LeadingDouble(std::string_view text) {
  text = NumberStart(text);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::optional<int64_t> ParseInt(std::string_view text, int base) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The test of `end` refuses "12x". Unlike in LeadingInt, a blank or a plus in front is refused
  // too.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string PercentEncode(std::string_view text, std::string_view keep) {
  std::string result;
  for (const char c : text) {
    if (IsUnreserved(c) || Contains(keep, {&c, 1})) {
      result += c;
    } else {
      // Without the cast a byte such as 0xE9 could be sign-extended and come out as %FFFFFFE9.
      result += Format("%%%02X", static_cast<unsigned char>(c));
    }
  }
  return result;
}

std::string PercentDecode(std::string_view text) {
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    // ParseInt would take a minus sign, so "%-5" is kept out here. For "%41" at the end of the
    // text, i + 2 is the index of the last digit and still in range.
    const bool escaped = text[i] == '%' && i + 2 < text.size() && text[i + 1] != '-';
    if (const auto byte = escaped ? ParseInt(text.substr(i + 1, 2), 16) : std::nullopt) {
      result += static_cast<char>(*byte);
      i += 2;
    } else {
      result += text[i];
    }
  }
  return result;
}

}  // namespace korvo
