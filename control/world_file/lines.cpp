#include "control/world_file/lines.h"

#include <algorithm>

#include "platform/os/strings.h"

namespace korvo::worldFile {
namespace {

constexpr std::string_view kCommentMarks[] = {"###", "DISABLED", "UNSUPPORTED"};
constexpr std::string_view kIf = "#if version";
constexpr std::string_view kEndIf = "#endif version";

bool IsComment(std::string_view line) {
  return std::any_of(std::begin(kCommentMarks), std::end(kCommentMarks),
                     [line](std::string_view mark) { return line.starts_with(mark); });
}

// Versions compare as texts, so "10.0" is older than "4.4".
bool IsForOlderVersions(std::string_view condition, std::string_view version) {
  condition = TrimLeft(condition);
  return condition.starts_with('<') && TrimLeft(condition.substr(1)) <= version;
}

}  // namespace

std::string_view WithoutByteOrderMark(std::string_view text) {
  // Editors on Windows put it in front of a text that they save as UTF-8.
  constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";
  return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}

std::vector<std::string_view> ActiveLines(std::string_view text, std::string_view version) {
  std::vector<std::string_view> lines;
  bool skipping = false;
  for (std::string_view line : SplitLines(WithoutByteOrderMark(text))) {
    // Settings are handed on as C strings, so nothing may hide behind a zero byte.
    line = TrimLeft(line.substr(0, line.find('\0')));
    if (line.starts_with(kIf)) {
      if (IsForOlderVersions(line.substr(kIf.size()), version)) skipping = true;
    } else if (line.starts_with(kEndIf)) {
      if (IsForOlderVersions(line.substr(kEndIf.size()), version)) skipping = false;
    } else if (!skipping && !line.empty() && !IsComment(line)) {
      lines.push_back(line);
    }
  }
  return lines;
}

Halves SplitAtBlank(std::string_view text, std::size_t from) {
  const std::size_t blank = text.find_first_of(" \t", from);
  if (blank == std::string_view::npos) return {text, {}};
  return {text.substr(0, blank), Trim(text.substr(blank))};
}

}  // namespace korvo::worldFile
