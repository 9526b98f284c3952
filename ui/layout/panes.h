#pragma once

#include <optional>

#include "chat/chat_tab_ctrl.h"
#include "ui/lists/list_tab_ctrl.h"

namespace korvo {

/** One side of the layout, filled by its tab control. */
template <class TabCtrl>
class TabPane : public CWnd {
 public:
  /** Throws `CResourceException` when `layout` has no window. */
  explicit TabPane(CWnd* layout) {
    if (!Create(WS_CHILD | WS_VISIBLE, CRect(), layout)) AfxThrowResourceException();
    tabs_.emplace(this);
    On(WM_SIZE, &TabPane::OnSize);
    On(WM_ERASEBKGND, &TabPane::OnEraseBkgnd);
  }

 protected:
  std::optional<TabCtrl> tabs_;

 private:
  void OnSize() { tabs_->MoveWindow(GetClientRect()); }
  void OnEraseBkgnd(CDC* dc) { dc->FillSolidRect(dc->GetClipBox(), GetSysColor(COLOR_BTNFACE)); }
};

using CKorvoChatPane = TabPane<CKorvoChatTabCtrl>;

class CKorvoListPane : public TabPane<CKorvoListTabCtrl> {
 public:
  using TabPane::TabPane;

  void RequestTabSetup() { tabs_->SetReloadTabs(); }
};

}  // namespace korvo
