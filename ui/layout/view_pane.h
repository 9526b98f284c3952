#pragma once

#include <memory>

#include "control/app/shell.h"
#include "platform/win/wnd.h"

namespace korvo {

class CKorvo3dCtrl;

/** An unseen pane that owns the bridge to the 3D browser which the current place needs, and never more than
 * one. */
class CKorvo3dViewPane : public CWnd {
 public:
  /** Throws `CResourceException` when `layout` has no window. */
  explicit CKorvo3dViewPane(CWnd* layout);
  ~CKorvo3dViewPane() override;

  /** Null while there is none. */
  static CKorvo3dViewPane* GetInstance();

  /** Keeps the bridge that suits the mode, or replaces it. A bridge that fails to start is dropped, and the
   * next call tries again. Does nothing while "[MultiUser]use3D" is 0. */
  void Set3dMode(Mode3d mode);

  /** The bridge to the VRML browser; null while there is none, or the other. */
  CKorvo3dCtrl* Get3dCtrl() const;

  /** See `LayoutWindow::PlayBrowserSound`. */
  bool PlayBrowserSound(const std::string& path);

 private:
  void PreCreateWindow(CREATESTRUCT& create) override;
  void StartBridge(Mode3d mode);
  void DestroyBridge();

  template <class Bridge>
  void Start() {
    auto bridge = std::make_unique<Bridge>(this);
    Bridge& started = *bridge;
    bridge_ = std::move(bridge);
    if (!started.Init()) DestroyBridge();
  }

  std::unique_ptr<CWnd> bridge_;
  Mode3d bridgeMode_ = Mode3d::kNone;
};

}  // namespace korvo
