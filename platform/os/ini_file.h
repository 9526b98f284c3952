#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korvo::os {

/** An INI file in memory. Names match without regard to case; where one is repeated, the first counts.
 *  Comments, line ends and lines that are not understood survive a rewrite. */
class IniFile {
 public:
  IniFile() = default;
  explicit IniFile(std::string_view text);

  /** A missing or unreadable file reads as empty. */
  static IniFile Load(const std::string& path);

  /** Replaces the file in one step. False, with the old file whole, when that fails or when the old file
   *  could not have been read. */
  bool Save(const std::string& path) const;
  std::string Text() const;

  /** The value without surrounding blanks or enclosing quotes; nothing when the entry is absent. */
  std::optional<std::string> Get(std::string_view section, std::string_view entry) const;

  /** Line breaks in the value become blanks; otherwise `Get` gives the value back as it was, blanks and
   *  quotes included. False for a name that could not be read back. */
  bool Set(std::string_view section, std::string_view entry, std::string_view value);
  void Remove(std::string_view section, std::string_view entry);
  void RemoveSection(std::string_view section);

  /** Names, in the file's order. */
  std::vector<std::string> Sections() const;
  std::vector<std::string> Entries(std::string_view section) const;

 private:
  struct Line {
    std::string entry;  // empty for anything that is no entry
    std::string text;
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;  // the heading first
  };

  const Line* Find(std::string_view section, std::string_view entry) const;
  Section& FindOrAdd(std::string_view section);
  /** The sections of that name, in the file's order. */
  const std::vector<std::size_t>& Named(std::string_view section) const;
  void Index();

  std::string byteOrderMark_;
  std::string lineEnd_ = "\n";
  std::vector<std::string> preamble_;
  std::vector<Section> sections_;
  std::unordered_map<std::string, std::vector<std::size_t>> byName_;  // lower-case names: places in sections_
};

}  // namespace korvo::os
