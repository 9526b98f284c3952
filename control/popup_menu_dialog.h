#pragma once

#include <deque>

#include "control/app/owner_draw_menu.h"
#include "platform/win/dialog.h"

namespace korvo {

/** Shows a popup menu in plug-in mode, where only a dialog can wait for the user. The dialog itself is one
 *  pixel in size. It posts the chosen command to the owner, 0 for none, and ends with 0. */
class CKorvoPopupMenuDlg : public CDialog {
 public:
  CKorvoPopupMenuDlg(CWnd* parent, const COwnerDrawMenu& menu, CPoint point, CWnd& owner);

 private:
  void OnShowWindow(bool shown);
  void OnTimer();
  COwnerDrawMenu& Copy(const COwnerDrawMenu& source);

  HWND owner_;
  CPoint point_;
  const COwnerDrawMenu& menu_;
  std::deque<COwnerDrawMenu> builtMenus_;
};

}  // namespace korvo
