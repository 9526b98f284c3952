/*
 * Serves avatar models from a local folder and downloads each missing one once, however many
 * members wear it. The constructor fixes the server's prefix and the folder; Adopt() then
 * redirects an entity to the local file and starts or joins a download. When the loader has
 * finished, Store() copies its file into the folder. Both get the file's path from PathFor(), so
 * they agree on it.
 */
#include "browser3d/viscape/avatar_cache.h"

#include <utility>

#include "control/app/settings.h"
#include "control/app/trace.h"
#include "platform/os/files.h"
#include "platform/os/strings.h"
#include "platform/web/url.h"

namespace korvo {
namespace {

std::string TakeSetting(std::string_view key) {
  std::string value = Settings().GetString(key);
  Settings().Store(key, "", /*write=*/false);
  return value;
}

/** Nothing when `folder`, which a world file can name, would lead out of "avatars/". */
std::optional<std::string> CacheDirectory(const std::string& folder) {
  std::string directory = Settings().GetString("[User]localDirectory") + "avatars/";
  // Backslashes are turned first, so that each part is checked by itself: "heads\new" becomes
  // "avatars/heads/new/". One part that is not a plain file name refuses the whole folder.
  const std::string path = Replaced(folder, "\\", "/");
  for (const std::string_view name : Split(path, '/')) {
    // Doubled, leading and trailing slashes add nothing, and an empty folder means "avatars/"
    // itself.
    if (name.empty()) continue;
    if (!os::IsPlainFileName(name)) return std::nullopt;
    directory += os::AsDirectory(name);
  }
  return directory;
}

}  // namespace

std::string MakeFileUrl(const std::string& path) {
  constexpr std::size_t kShortestPath = 2;
  return path.size() < kShortestPath ? path : web::FileUrlOf(path);
}

AvatarCache::AvatarCache() : serverPrefix_(TakeSetting("[MultiUser]localAvatarServer")) {
  // Taken before the first return, so that the folder leaves the settings even when no server is
  // named.
  const std::string folder = TakeSetting("[MultiUser]localAvatarDir");
  if (serverPrefix_.empty()) return;
  const std::optional<std::string> directory = CacheDirectory(folder);
  if (!directory || !os::MakeDirectories(*directory)) {
    TraceMessage("CKorvoVisCtrl::can't use avatar cache <%s>\n", folder.c_str());
    return;
  }
  // Set only after the folder exists. Until then it is empty, which makes PathFor() refuse every
  // URL.
  directory_ = *directory;
  TraceMessage("CKorvoVisCtrl::use avatar cache <%s>\n", directory_.c_str());
}

std::string AvatarCache::PathFor(const std::string& url) const {
  const std::string_view file = os::FileNameOf(url);
  const bool cached = !directory_.empty() && url.starts_with(serverPrefix_) && Contains(url, "/");
  // Any world may have a page in the install directory opened, so nobody may put one there.
  const bool isPage = FindNoCase(file, ".htm") != std::string_view::npos;
  // Of the URL only the last part enters the path.
  return cached && !isPage && os::IsPlainFileName(file) ? directory_ + std::string(file) : "";
}

AvatarCache::Lookup AvatarCache::Adopt(CKorvoVisEntity& entity, HWND window) {
  const std::string path = PathFor(entity.url);
  if (path.empty()) return Lookup::kNotCached;
  // From here on the entity's url is the local file and its download the original address, on a
  // hit as well.
  entity.download = std::exchange(entity.url, MakeFileUrl(path));
  const std::string& url = entity.download;
  if (os::FileExists(path)) {
    TraceMessage("CKorvoVisCtrl::use avatar from cache <%s><%s>\n", entity.name.c_str(), url.c_str());
    return Lookup::kHit;
  }

  entity.flags.Set(kEntityDownloading);
  // The lookup inserts an empty pointer for a new URL, so one reference both tells whether a
  // download is running and takes the new loader.
  if (ComPtr<CKorvoUrlLoader>& loader = downloads_[url]) {
    TraceMessage("CKorvoVisCtrl::avatar download in progress <%s><%s>\n", entity.name.c_str(), url.c_str());
  } else {
    TraceMessage("CKorvoVisCtrl::download avatar to cache <%s><%s>\n", entity.name.c_str(), url.c_str());
    loader = MakeObject<CKorvoUrlLoader>(url, window, WM_KORVO_URL_LOADED);
    loader->Go();
  }
  return Lookup::kDownloading;
}

bool AvatarCache::Store(const CKorvoUrlLoader& loader, int status) {
  const std::string& url = loader.GetUrl();
  // Done whatever the status, so that a failed model can be tried again by the next Adopt(). The
  // map lets go of the loader here, though it is still used below: the caller must hold a
  // reference of its own.
  downloads_.erase(url);
  if (status != CKorvoUrlLoader::kLoaded) {
    TraceMessage("CKorvoVisCtrl::download of avatar failed <%s>\n", url.c_str());
    return false;
  }
  const std::optional<std::string> model = os::ReadFile(loader.GetFile());
  if (!model) {
    TraceMessage("CKorvoVisCtrl:: didn't read whole file\n");
    return false;
  }
  // The path is worked out anew from the original URL. It matches the one in Adopt(), as prefix
  // and folder do not change after construction.
  if (!os::WriteFile(PathFor(url), *model)) {
    TraceMessage("CKorvoVisCtrl:: didn't write whole file\n");
    return false;
  }
  TraceMessage("CKorvoVisCtrl::avatar downloaded to cache <%s>\n", url.c_str());
  return true;
}

}  // namespace korvo
