#include "session/names.h"

#include "platform/os/strings.h"

namespace korvo {
namespace {

constexpr char kNameMark = '\x01';

}  // namespace

Nickname Nickname::Parse(std::string_view text) {
  const std::size_t first = text.find(kNameMark);
  const std::size_t last = text.rfind(kNameMark);
  Nickname parts{std::string(text.substr(0, first))};
  if (first == std::string_view::npos) return parts;
  if (first == last) {
    parts.pre_name = text.substr(first + 1);
  } else {
    parts.pre_name = text.substr(first + 1, last - first - 1);
    parts.post_name = text.substr(last + 1);
  }
  return parts;
}

std::string Nickname::ToText() const {
  std::string text = name;
  if (!pre_name.empty() || !post_name.empty()) text += kNameMark + pre_name;
  if (!post_name.empty()) text += kNameMark + post_name;
  return text;
}

bool IsWebUrl(std::string_view url) {
  return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

}  // namespace korvo
