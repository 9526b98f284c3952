/*
 * Splits nicknames at their marks and joins them again, and recognises web URLs by their scheme,
 * in upper or lower case.
 */
#include "session/names.h"

#include "platform/os/strings.h"

namespace korvo {
namespace {

constexpr char kNameMark = '\x01';

}  // namespace

Nickname Nickname::Parse(std::string_view text) {
  const std::size_t first = text.find(kNameMark);
  const std::size_t last = text.rfind(kNameMark);
  // Without a mark, `first` is npos and the whole text becomes the name.
  Nickname parts{std::string(text.substr(0, first))};
  if (first == std::string_view::npos) return parts;
  if (first == last) {
    parts.preName = text.substr(first + 1);
  } else {
    // Cutting at the outermost marks leaves any further mark inside the pre-name.
    parts.preName = text.substr(first + 1, last - first - 1);
    parts.postName = text.substr(last + 1);
  }
  return parts;
}

std::string Nickname::ToText() const {
  std::string text = name;
  if (!preName.empty() || !postName.empty()) text += kNameMark + preName;
  // With an empty pre-name this still yields two marks in a row, so Parse puts the text after them
  // into postName.
  if (!postName.empty()) text += kNameMark + postName;
  return text;
}

bool IsWebUrl(std::string_view url) {
  return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

}  // namespace korvo
