#include "platform/os/ini_file.h"

#include <algorithm>

#include "platform/os/files.h"
#include "platform/os/strings.h"

namespace korvo::os {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::optional<std::string_view> HeadingOf(std::string_view line) {
  line = Trim(line);
  const size_t close = line.find(']');
  if (!line.starts_with('[') || close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

std::string_view EntryOf(std::string_view line) {
  line = Trim(line);
  const size_t equals = line.find('=');
  if (line.starts_with(';') || line.starts_with('[') || equals == std::string_view::npos) return {};
  return TrimRight(line.substr(0, equals));
}

bool IsQuoted(std::string_view value) {
  return value.size() >= 2 && value.front() == value.back() && (value[0] == '"' || value[0] == '\'');
}

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

std::string_view ValueOf(std::string_view line) {
  const std::string_view value = Trim(line.substr(line.find('=') + 1));
  return IsQuoted(value) ? value.substr(1, value.size() - 2) : value;
}

/** Quotes keep the blanks around a value, and a value that is quoted itself keeps its own. */
std::string Written(std::string value) {
  std::replace_if(value.begin(), value.end(), IsLineBreak, ' ');
  if (Trim(value).size() != value.size() || IsQuoted(value)) return '"' + value + '"';
  return value;
}

bool CanBeReadBack(std::string_view section, std::string_view entry) {
  return section.find_first_of("]\r\n") == std::string_view::npos && !entry.empty() &&
         entry.find_first_of("=\r\n") == std::string_view::npos && entry[0] != ';' && entry[0] != '[';
}

}  // namespace

IniFile::IniFile(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) byteOrderMark_ = kByteOrderMark;
  if (Contains(text, "\r\n")) lineEnd_ = "\r\n";
  for (const std::string_view line : SplitLines(text.substr(byteOrderMark_.size()))) {
    if (const auto heading = HeadingOf(line)) sections_.push_back({std::string(*heading), {}});
    if (sections_.empty()) {
      preamble_.emplace_back(line);
    } else {
      sections_.back().lines.push_back({std::string(EntryOf(line)), std::string(line)});
    }
  }
  Index();
}

IniFile IniFile::Load(const std::string& path) { return IniFile(ReadFile(path).value_or("")); }

bool IniFile::Save(const std::string& path) const {
  if (FileExists(path) && !ReadFile(path)) return false;
  return WriteFile(path, Text());
}

std::string IniFile::Text() const {
  std::string text = byteOrderMark_;
  for (const std::string& line : preamble_) text.append(line).append(lineEnd_);
  for (const Section& section : sections_) {
    for (const Line& line : section.lines) text.append(line.text).append(lineEnd_);
  }
  return text;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view entry) const {
  const Line* line = Find(Trim(section), Trim(entry));
  if (line == nullptr) return std::nullopt;
  return std::string(ValueOf(line->text));
}

bool IniFile::Set(std::string_view section, std::string_view entry, std::string_view value) {
  section = Trim(section);
  entry = Trim(entry);
  if (!CanBeReadBack(section, entry)) return false;
  const std::string oneLine = Written(std::string(value));

  if (auto* line = const_cast<Line*>(Find(section, entry))) {
    line->text = line->entry + '=' + oneLine;
    return true;
  }
  // Blank lines and comments at a section's end introduce the next one.
  std::vector<Line>& lines = FindOrAdd(section).lines;
  auto end = lines.end();
  while (end - 1 != lines.begin() && (end - 1)->entry.empty()) --end;
  lines.insert(end, {std::string(entry), std::string(entry) + '=' + oneLine});
  return true;
}

void IniFile::Remove(std::string_view section, std::string_view entry) {
  for (const std::size_t place : Named(Trim(section))) {
    std::erase_if(sections_[place].lines, [&](const Line& line) {
      return !line.entry.empty() && EqualsNoCase(line.entry, Trim(entry));
    });
  }
}

void IniFile::RemoveSection(std::string_view section) {
  std::erase_if(sections_,
                [&](const Section& candidate) { return EqualsNoCase(candidate.name, Trim(section)); });
  Index();
}

std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const Section& section : sections_) names.push_back(section.name);
  return names;
}

std::vector<std::string> IniFile::Entries(std::string_view section) const {
  std::vector<std::string> names;
  for (const std::size_t place : Named(Trim(section))) {
    for (const Line& line : sections_[place].lines) {
      if (!line.entry.empty()) names.push_back(line.entry);
    }
  }
  return names;
}

const IniFile::Line* IniFile::Find(std::string_view section, std::string_view entry) const {
  for (const std::size_t place : Named(section)) {
    for (const Line& line : sections_[place].lines) {
      if (!line.entry.empty() && EqualsNoCase(line.entry, entry)) return &line;
    }
  }
  return nullptr;
}

IniFile::Section& IniFile::FindOrAdd(std::string_view section) {
  if (const auto& named = Named(section); !named.empty()) return sections_[named.front()];
  if (!sections_.empty() && !sections_.back().lines.back().text.empty())
    sections_.back().lines.emplace_back();
  const std::string name(section);
  byName_[ToLower(name)].push_back(sections_.size());
  return sections_.emplace_back(Section{name, {{"", '[' + name + ']'}}});
}

const std::vector<std::size_t>& IniFile::Named(std::string_view section) const {
  static const std::vector<std::size_t> kNone;
  const auto found = byName_.find(ToLower(section));
  return found != byName_.end() ? found->second : kNone;
}

void IniFile::Index() {
  byName_.clear();
  for (std::size_t place = 0; place < sections_.size(); ++place)
    byName_[ToLower(sections_[place].name)].push_back(place);
}

}  // namespace korvo::os
