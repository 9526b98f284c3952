/*
 * Reads and changes an INI file through a copy in memory. A Profile loads its own copy unless a
 * ProfileBatch is alive for the same path; then it shares the batch's copy, its Save does nothing,
 * and the batch's destructor writes. Line feeds are escaped on the way in and restored on the way
 * out.
 */
#include "control/app/profile.h"

#include <utility>

#include "control/app/app.h"
#include "platform/os/ini_file.h"
#include "platform/os/strings.h"

namespace korvo {

struct ProfileContent {
  explicit ProfileContent(const std::string& file) : path(file), ini(os::IniFile::Load(file)) {}

  // An empty `textBefore` means that nothing has changed. Changes that cancel each other out leave
  // equal texts and skip the write too.
  bool Save() const { return !textBefore || *textBefore == ini.Text() || ini.Save(path); }

  std::string path;
  os::IniFile ini;
  std::optional<std::string> textBefore;  ///< taken at the first change
};

namespace {

std::shared_ptr<ProfileContent> g_batch;

constexpr std::string_view kEscapedLineFeed = "\\n";

struct EntryName {
  std::string_view section;
  std::string_view entry;
};

// "[User]useDefault" splits into "User" and "useDefault". The first character is dropped
// unchecked, and a key without "]" gives two empty names.
EntryName SplitKey(std::string_view key) {
  const size_t bracket = key.find(']', 1);
  if (bracket == std::string_view::npos) return {};
  return {key.substr(1, bracket - 1), key.substr(bracket + 1)};
}

std::string Escaped(std::string_view value) { return Replaced(value, "\n", kEscapedLineFeed); }

}  // namespace

Profile::Profile(const std::string& path)
    : content_(g_batch && g_batch->path == path ? g_batch : std::make_shared<ProfileContent>(path)) {}

std::optional<std::string> Profile::Get(std::string_view key) const {
  const EntryName name = SplitKey(key);
  const std::optional<std::string> value = content_->ini.Get(name.section, name.entry);
  return value ? std::optional(Unescaped(*value)) : std::nullopt;
}

bool Profile::HasText(std::string_view key) const { return !Get(key).value_or("").empty(); }

bool Profile::Set(std::string_view key, std::string_view value) {
  const EntryName name = SplitKey(key);
  os::IniFile& ini = content_->ini;
  // An entry that already reads so keeps the form that the user gave it.
  if (!value.empty() && ini.Get(name.section, name.entry) == Escaped(value)) return true;
  // Must be taken before the edit below, or Save would find no difference.
  if (!content_->textBefore) content_->textBefore = ini.Text();
  if (!value.empty()) return ini.Set(name.section, name.entry, Escaped(value));
  ini.Remove(name.section, name.entry);
  return true;
}

bool Profile::Save() const { return content_ == g_batch || content_->Save(); }

std::string Profile::Unescaped(std::string_view text) {
  return CKorvoApp::ReplaceAll(text, kEscapedLineFeed, "\n", /*ignoreCase=*/true, /*wholeWords=*/false)
      .value_or(std::string(text));
}

ProfileBatch::ProfileBatch() { g_batch = std::make_shared<ProfileContent>(TheApp().GetProfileName()); }

ProfileBatch::~ProfileBatch() { std::exchange(g_batch, nullptr)->Save(); }

}  // namespace korvo
