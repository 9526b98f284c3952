/*
 * Turns a URL as written in a file into an absolute one with its fragment, or refuses it.
 */
#include "platform/mv3d/load/urls.h"

#include <QUrl>

#include "platform/os/files.h"
#include "platform/web/url.h"

namespace korvo::mv3d {

Location SplitFragment(const std::string& url) {
  const std::size_t mark = url.find('#');
  if (mark == std::string::npos) return {url, {}};
  return {url.substr(0, mark), url.substr(mark + 1)};
}

std::string AbsoluteUrl(const std::string& url, const std::string& base) {
  if (!web::SchemeOf(url).empty()) return url;
  return QUrl(QString::fromStdString(base))
      .resolved(QUrl(QString::fromStdString(url)))
      .toEncoded()
      .toStdString();
}

std::optional<Location> Locate(const std::string& url, const Origin& origin) {
  // A path is no URL: '%' and '#' in it may well be part of a name.
  const bool isPath = origin.reachesLocalFiles && url.starts_with('/');
  // If no file has the whole name, '#' does split: "/a/b.wrl#C" then gives the file "/a/b.wrl" and
  // the fragment "C".
  if (isPath && os::FileExists(url)) return Location{web::FileUrlOf(url), {}};

  Location location = SplitFragment(url);
  if (location.url.empty()) return std::nullopt;
  location.url = isPath ? web::FileUrlOf(location.url) : AbsoluteUrl(location.url, origin.url);
  const std::string scheme = web::SchemeOf(location.url);
  // The scheme is checked after resolving, because a relative URL takes its scheme from the base.
  if (scheme == "http" || scheme == "https" || (scheme == "file" && origin.reachesLocalFiles))
    return location;
  return std::nullopt;
}

}  // namespace korvo::mv3d
