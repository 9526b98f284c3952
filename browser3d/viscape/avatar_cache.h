#pragma once

#include <map>
#include <string>

#include "browser3d/viscape/entity.h"
#include "session/url_loader.h"

namespace korvo {

/** The "file:///" URL of a path. A text too short to be one stays as it is. */
std::string MakeFileUrl(const std::string& path);

/** Keeps the models that come from the world's avatar server in a folder below "avatars/" of the install
 *  directory. User-interface thread only. */
class AvatarCache {
 public:
  enum class Lookup { kNotCached, kHit, kDownloading };

  /** Takes "[MultiUser]localAvatarServer" and "[MultiUser]localAvatarDir" out of the settings, so that
   *  the next world does not inherit them. Without a server, or with a folder that leads elsewhere, nothing
   *  is cached. */
  AvatarCache();

  /** Points the entity at the cached copy of its model, if that is one to be cached. A copy that is missing
   *  is downloaded, and `window` gets WM_KORVO_URL_LOADED. */
  Lookup Adopt(CKorvoVisEntity& entity, HWND window);
  /** Ends a download. True when the file is now in the cache, whole. */
  bool Store(const CKorvoUrlLoader& loader, int status);
  void AbandonDownloads() { downloads_.clear(); }

 private:
  /** Empty for a URL that is not to be cached. */
  std::string PathFor(const std::string& url) const;

  std::string serverPrefix_;
  std::string directory_;  // empty when there is no cache
  std::map<std::string, ComPtr<CKorvoUrlLoader>> downloads_;
};

}  // namespace korvo
