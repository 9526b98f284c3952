#pragma once

#include <string>

#include "platform/os/clock.h"
#include "platform/win/wnd.h"
#include "session/url_loader.h"

namespace korvo {

enum LinkType {
  kLinkUnclassified,  ///< an empty link, or a page that is still loading
  kLinkNoWorld,       ///< the file that a page embeds names no world
  kLinkDocument,
  kLinkWorldPage,  ///< the URL is now that of the world which the page names
  kLinkWorldFile,
  kLinkVrmlWorld,
  kLinkViscapeWorld,
  kLinkFailed,
};

/** Finds out what a link of a 3D world leads to. Most links tell by their ending. A page named "...wrl.htm"
 *  or "...world.htm" is downloaded and scanned, and so is the file that it embeds. */
class CKorvoAnchorCheck : public CWnd {
 public:
  /** How long the downloads of one link may take together. */
  static constexpr os::Ticks kTimeLimit = 30 * os::kTicksPerSecond;

  /** The parameters that the anchor carries beside its URL. They are only kept for the owner. */
  struct Parameters {
    std::string target;
    std::string scene;
    std::string sname;
  };

  /** `link` is "URL" or "URL frame". Throws `CResourceException` when a download gets no window. */
  CKorvoAnchorCheck(const std::string& link, CWnd* parent);

  LinkType GetType() const { return type_; }
  std::string GetUrl() const { return url_; }
  std::string GetTarget() const { return target_; }
  /** The scene that a page names beside its world. */
  std::string GetScene() const { return scene_; }

  /** Whether the type is final. A download that has run out of time is given up here, and counts as failed.
   */
  bool Conclude();

  /** Takes type, URL and scene from a downloaded file. Returns the URL of the file that it embeds, if any. */
  std::string ScanFile(const std::string& file, const std::string& pageUrl);

  Parameters parameters;

 private:
  void StartDownload(ComPtr<CKorvoUrlLoader>& loader, const std::string& url);
  void OnUrlLoaded(WPARAM, CKorvoUrlLoader* loader);
  void TraceType() const;

  ComPtr<CKorvoUrlLoader> pageLoader_;
  ComPtr<CKorvoUrlLoader> secondLoader_;
  const os::Ticks deadline_ = os::NowTicks() + kTimeLimit;
  std::string url_;
  std::string scene_;
  std::string target_;
  LinkType type_ = kLinkUnclassified;
};

}  // namespace korvo
