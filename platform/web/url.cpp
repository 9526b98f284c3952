#include "platform/web/url.h"

#include "platform/os/strings.h"

namespace korvo::web {

std::string SchemeOf(std::string_view url) {
  const std::string scheme = ToLower(url.substr(0, url.find(':')));
  const bool wellFormed =
      scheme.size() < url.size() && scheme[0] >= 'a' && scheme[0] <= 'z' &&
      scheme.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789+-.") == std::string::npos;
  return wellFormed ? scheme : "";
}

std::optional<std::string> LocalPathOf(std::string_view url) {
  const std::string scheme = SchemeOf(url);
  if (scheme.empty()) return std::string(url);
  if (scheme != "file") return std::nullopt;

  std::string_view path = url.substr(0, url.find_first_of("?#")).substr(scheme.size() + 1);
  for (const std::string_view thisMachine : {"//localhost/", "///"}) {
    if (StartsWithNoCase(path, thisMachine)) {
      path.remove_prefix(thisMachine.size() - 1);
      // "file:///" in front of a whole path leaves its slash doubled.
      while (path.starts_with("//")) path.remove_prefix(1);
    }
  }
  if (!path.starts_with('/') || path.starts_with("//")) return std::nullopt;
  std::string decoded = PercentDecode(path);
  // The system would stop reading at a zero byte, and open another file than the one that was checked.
  if (decoded.find('\0') != std::string::npos) return std::nullopt;
  return decoded;
}

std::string FileUrlOf(std::string_view path) { return "file://" + PercentEncode(path, "/"); }

}  // namespace korvo::web
