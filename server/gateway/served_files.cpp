/*
 * Turns the path of a request into a file below one directory, or into a 404 response. The path is
 * decoded before it is split and checked, so that the check sees the same names as the file
 * system: an encoded slash or dot cannot slip past it. Only then is the file read and, for some
 * names, filled in with the server's address.
 */
#include "server/gateway/served_files.h"

#include <algorithm>

#include "platform/os/files.h"
#include "platform/os/strings.h"
#include "server/catalog.h"

namespace korvo::server {
namespace {

constexpr std::string_view kWorldFileSuffix = ".vtx";
constexpr std::string_view kHelpIndexFile = "index.txt";
constexpr char kDirectoryPage[] = "index.html";

struct MediaType {
  std::string_view suffix;
  const char* type;
};

constexpr MediaType kMediaTypes[] = {
    {".wrl", "model/vrml"}, {".wrz", "model/vrml"},    {kWorldFileSuffix, "text/plain"},
    {".txt", "text/plain"}, {".htm", "text/html"},     {".html", "text/html"},
    {".png", "image/png"},  {".jpg", "image/jpeg"},    {".jpeg", "image/jpeg"},
    {".gif", "image/gif"},  {".svg", "image/svg+xml"}, {".wav", "audio/wav"},
};

const char* MediaTypeOf(std::string_view path) {
  for (const MediaType& media : kMediaTypes) {
    // The suffix must stand at the very end, so ".htm" does not match "a.html" and the order of
    // the table does not matter.
    if (EndsWithNoCase(path, media.suffix)) return media.type;
  }
  return "application/octet-stream";
}

bool MayBeServed(std::string_view name) {
  // The test for a leading dot also rules out "..". The catalog is matched by how the name begins,
  // so a copy with something appended is withheld too.
  return os::IsPlainFileName(name) && !name.starts_with('.') && !StartsWithNoCase(name, kCatalogFile);
}

}  // namespace

HttpResponse ServeFile(const std::string& root, std::string_view path, os::Address asked) {
  std::string relative = PercentDecode(TrimLeft(path, "/"));
  // "/" becomes "index.html" and "/worlds/" becomes "worlds/index.html".
  if (relative.empty() || relative.ends_with('/')) relative += kDirectoryPage;
  const std::vector<std::string_view> names = Split(relative, '/');

  std::optional<std::string> content;
  // With an empty root nothing is served.
  if (!root.empty() && std::all_of(names.begin(), names.end(), MayBeServed)) {
    content = os::ReadFile(os::AsDirectory(root) + relative);
  }
  if (!content) return HttpResponse::Error(HttpStatus::kNotFound);
  if (EndsWithNoCase(relative, kWorldFileSuffix) || os::FileNameOf(relative) == kHelpIndexFile) {
    content = Replaced(Replaced(*content, "%HOST%", os::HostText(asked.host)), "%PORT%",
                       std::to_string(asked.port));
  }
  return {.contentType = MediaTypeOf(relative), .body = std::move(*content)};
}

}  // namespace korvo::server
