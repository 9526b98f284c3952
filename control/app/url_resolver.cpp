#include "control/app/url_resolver.h"

#include <algorithm>
#include <vector>

#include "control/app/app.h"
#include "control/app/settings.h"
#include "control/app/shell.h"
#include "control/app/trace.h"
#include "platform/os/files.h"
#include "platform/os/program.h"
#include "platform/os/strings.h"
#include "platform/web/url.h"

namespace korvo {
namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::string_view kFileUrl = "file:///";
constexpr std::string_view kFileUrlRoot = "file://";
constexpr std::size_t kDriveLength = 2;
// The slash after "scheme://host" ends the host part.
constexpr int kSlashesBeforePath = 3;
// Longer texts would not fit into a line of the trace.
constexpr std::size_t kTraceLimit = 470;

bool StartsWithDrive(std::string_view path) { return path.size() >= kDriveLength && path[1] == ':'; }

std::string_view HostPartOf(std::string_view url) {
  int slashes = 0;
  for (std::size_t at = 0; at < url.size(); ++at) {
    if (url[at] == '/' && ++slashes == kSlashesBeforePath) return url.substr(0, at);
  }
  return url;
}

std::string_view RootOfFileUrl(std::string_view url) {
  const std::string_view path = url.substr(kFileUrl.size());
  const bool onDrive = path.size() >= kDriveLength && (path[1] == ':' || path[1] == '|');
  return onDrive ? url.substr(0, kFileUrl.size() + kDriveLength) : kFileUrlRoot;
}

std::string Completed(std::string_view base, std::string_view configUrl) {
  if (base.starts_with("http") || StartsWithDrive(base) || base.starts_with(kFileUrl))
    return std::string(base);
  return (base.starts_with('/') ? GetUrlBase(configUrl) : GetSceneDirectory() + '/').append(base);
}

/** How much of `directory` no parent marker climbs above: "scheme://host/", a drive, a leading separator. */
std::size_t RootLength(std::string_view directory, char separator) {
  if (const std::size_t scheme = directory.find("://"); scheme != npos) {
    const std::size_t path = directory.find(separator, scheme + 3);
    return path == npos ? directory.size() : path + 1;
  }
  if (StartsWithDrive(directory))
    return directory.size() > kDriveLength && directory[kDriveLength] == separator ? kDriveLength + 1
                                                                                   : kDriveLength;
  return directory.starts_with(separator) ? 1 : 0;
}

/** The path with its "." and ".." segments taken out; a ".." that finds no folder to leave goes nowhere. */
std::string WithoutDotSegments(std::string_view path, char separator) {
  std::vector<std::string_view> kept;
  bool endsInFolder = false;
  for (std::size_t from = 0; from <= path.size();) {
    const std::size_t end = std::min(path.find(separator, from), path.size());
    const std::string_view segment = path.substr(from, end - from);
    const bool last = end == path.size();
    if (segment == "..") {
      if (!kept.empty()) kept.pop_back();
    } else if (segment != ".") {
      kept.push_back(segment);
    }
    endsInFolder = last && (segment == ".." || segment == ".");
    from = end + 1;
  }
  std::string joined;
  for (const std::string_view segment : kept) joined.append(segment).push_back(separator);
  if (!joined.empty() && !endsInFolder) joined.pop_back();
  return joined;
}

// As a link in a web page is followed: the reference replaces the base's last segment, and its "." and ".."
// segments are then resolved. A query or a fragment is no part of the path.
std::string Joined(std::string_view base, std::string_view url, char separator) {
  if (base.find("://") != npos) base = base.substr(0, base.find_first_of("?#"));
  const std::size_t root = RootLength(base, separator);
  std::string_view folders = base.substr(root);
  const std::size_t last = folders.rfind(separator);
  folders = folders.substr(0, last == npos ? 0 : last + 1);

  const std::size_t pathEnd = std::min(url.find_first_of("?#"), url.size());
  std::string result(base.substr(0, root));
  if (root > 0 && result.back() != separator) result.push_back(separator);
  return result.append(WithoutDotSegments(std::string(folders).append(url.substr(0, pathEnd)), separator))
      .append(url.substr(pathEnd));
}

/** A reference that begins with "//" names a host, and takes only the base's scheme. Without "scheme://" in
 *  front of it, a base has no host to stand beside. */
std::string OnHostOf(std::string_view base, std::string url) {
  const std::string scheme = web::SchemeOf(base);
  if (scheme.empty() || !base.substr(scheme.size()).starts_with("://")) return url;
  return url.insert(0, scheme + ':');
}

}  // namespace

bool IsOwnPath(const std::string& url) {
  if (!url.starts_with('/')) return false;
  const std::string path = os::AbsolutePath(url);
  const auto inside = [&](const std::string& directory) {
    return path.starts_with(os::AsDirectory(os::AbsolutePath(directory)));
  };
  return inside(TheApp().GetInstallPath()) || inside(os::TempDirectory());
}

bool MayRead(const std::string& worldUrl, const std::string& url) {
  const std::optional<std::string> path = web::LocalPathOf(url);
  return !path || IsOwnPath(*path) || web::LocalPathOf(worldUrl).has_value();
}

bool MayRead(const std::string& url) {
  const Shell* control = Shell::Current();
  return control == nullptr || MayRead(control->GetConfigUrl(), url);
}

std::string GetUrlBase(std::string_view configUrl) {
  if (configUrl.starts_with("http")) return std::string(HostPartOf(configUrl));
  if (StartsWithDrive(configUrl)) return std::string(configUrl.substr(0, kDriveLength));
  if (configUrl.starts_with(kFileUrl)) return std::string(RootOfFileUrl(configUrl));
  if (!configUrl.starts_with('/')) {
    TraceMessage(" CKorvoCtrl::GetUrlBase(%s) failed.\n", std::string(configUrl).c_str());
  }
  return {};
}

std::string GetSceneDirectory() {
  const std::string scene = Settings().GetString("[Server]scene");
  const std::size_t last = scene.rfind('/');
  return scene.substr(0, last == npos ? 0 : last);
}

std::string MakeAbsoluteUrl(std::string_view base, std::string url, std::string_view configUrl) {
  if (base.size() + url.size() < kTraceLimit) {
    TraceMessage(" CKorvoCtrl::MakeAbsolute(%s, %s)\n", std::string(base).c_str(), url.c_str());
  }
  // A drive counts as a scheme of one letter. A colon after a "/", "?" or "#" makes no scheme.
  if (url.empty() || !web::SchemeOf(url).empty() || IsOwnPath(url)) return url;

  const std::string completed = Completed(base, configUrl);
  if (url.starts_with("//")) {
    url = OnHostOf(completed, url);
  } else {
    const char separator = completed.find('\\', 1) == npos ? '/' : '\\';
    if (separator == '\\') url = Replaced(url, "/", "\\");
    url = url.front() == separator ? GetUrlBase(configUrl) + url : Joined(base, url, separator);
  }

  if (completed.size() + url.size() < kTraceLimit) {
    TraceMessage(" CKorvoCtrl::MakeAbsolute() - converted URL = %s\n", url.c_str());
  }
  return url;
}

}  // namespace korvo
