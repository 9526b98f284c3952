/*
 * Hosts the 3D browser control, the bridge, that fits the current mode. `Set3dMode` checks the
 * settings, destroys the old bridge and starts the new one; the modes `kNone` and `kX3d` end with
 * no bridge. The latest pane is also reachable through `GetInstance`.
 */
#include "ui/layout/view_pane.h"

#include "browser3d/viscape/vis_ctrl.h"
#include "browser3d/vrml/korvo_3d_ctrl.h"
#include "control/app/settings.h"

namespace korvo {
namespace {

constexpr std::string_view kMv3dBrowserName = "ZENVIEWCTRL";

CKorvo3dViewPane* g_instance = nullptr;

}  // namespace

CKorvo3dViewPane::CKorvo3dViewPane(CWnd* layout) {
  On(WM_DESTROY, &CKorvo3dViewPane::DestroyBridge);
  if (!Create(WS_CHILD | WS_VISIBLE | WS_DLGFRAME, CRect(), layout)) AfxThrowResourceException();
  g_instance = this;
}

CKorvo3dViewPane::~CKorvo3dViewPane() {
  DestroyBridge();
  // A newer pane may have taken the place, and must keep it.
  if (g_instance == this) g_instance = nullptr;
}

CKorvo3dViewPane* CKorvo3dViewPane::GetInstance() { return g_instance; }

void CKorvo3dViewPane::PreCreateWindow(CREATESTRUCT& create) { create.dwExStyle |= WS_EX_CLIENTEDGE; }

void CKorvo3dViewPane::Set3dMode(Mode3d mode) {
  if (Settings().GetInt("[MultiUser]use3D") == 0) return;
  if (mode == Mode3d::kVrml && Settings().GetString("[MultiUser]use3DBrowser") != kMv3dBrowserName) return;
  // A running bridge of the same mode is kept, not restarted.
  if (bridge_ != nullptr && bridgeMode_ == mode) return;
  DestroyBridge();
  bridgeMode_ = mode;
  StartBridge(mode);
}

void CKorvo3dViewPane::StartBridge(Mode3d mode) {
  switch (mode) {
    case Mode3d::kVrml: return Start<CKorvo3dCtrl>();
    case Mode3d::kViscape: return Start<CKorvoVisCtrl>();
    case Mode3d::kNone:
    case Mode3d::kX3d: break;
  }
}

void CKorvo3dViewPane::DestroyBridge() {
  // Emptied before the window is destroyed, so that a nested call, or the second one from the
  // destructor after `WM_DESTROY`, finds nothing to do.
  const std::unique_ptr<CWnd> bridge = std::move(bridge_);
  if (bridge != nullptr) bridge->DestroyWindow();
}

CKorvo3dCtrl* CKorvo3dViewPane::Get3dCtrl() const { return dynamic_cast<CKorvo3dCtrl*>(bridge_.get()); }

bool CKorvo3dViewPane::PlayBrowserSound(const std::string& path) {
  const CKorvo3dCtrl* bridge = Get3dCtrl();
  return bridge != nullptr && bridge->PlayBrowserSound(path);
}

}  // namespace korvo
