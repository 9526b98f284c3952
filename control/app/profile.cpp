#include "control/app/profile.h"

#include "control/app/app.h"
#include "platform/os/strings.h"

namespace korvo {
namespace {

constexpr std::string_view kEscapedLineFeed = "\\n";

struct EntryName {
  std::string_view section;
  std::string_view entry;
};

EntryName SplitKey(std::string_view key) {
  const size_t bracket = key.find(']', 1);
  if (bracket == std::string_view::npos) return {};
  return {key.substr(1, bracket - 1), key.substr(bracket + 1)};
}

/** A blank stands in for an empty item of a list. Without quotes it would read back empty, and end the list.
 */
std::string Escaped(std::string_view value) {
  return value == " " ? R"(" ")" : Replaced(value, "\n", kEscapedLineFeed);
}

}  // namespace

Profile::Profile(std::string path) : path_(std::move(path)), file_(os::IniFile::Load(path_)) {}

std::optional<std::string> Profile::Get(std::string_view key) const {
  const EntryName name = SplitKey(key);
  const std::optional<std::string> value = file_.Get(name.section, name.entry);
  return value ? std::optional(Unescaped(*value)) : std::nullopt;
}

bool Profile::HasText(std::string_view key) const { return !Get(key).value_or("").empty(); }

bool Profile::Set(std::string_view key, std::string_view value) {
  const EntryName name = SplitKey(key);
  const std::optional<std::string> before = file_.Get(name.section, name.entry);
  if (value.empty()) {
    file_.Remove(name.section, name.entry);
  } else if (!file_.Set(name.section, name.entry, Escaped(value))) {
    return false;
  }
  changed_ = changed_ || file_.Get(name.section, name.entry) != before;
  return true;
}

bool Profile::Save() const { return !changed_ || file_.Save(path_); }

std::string Profile::Unescaped(std::string_view text) {
  return CKorvoApp::ReplaceAll(text, kEscapedLineFeed, "\n", /*ignore_case=*/true, /*whole_words=*/false)
      .value_or(std::string(text));
}

}  // namespace korvo
