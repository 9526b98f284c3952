/*
 * Shows a popup menu from within a modal dialog, so that it can run like other dialogs. The dialog
 * shrinks to one pixel at the menu's place, opens a copy of the menu from a timer, posts the
 * choice to the owner and closes.
 */
#include "control/popup_menu_dialog.h"

namespace korvo {
namespace {

constexpr UINT kOpenTimer = 1;
constexpr UINT kOpenDelayMs = 100;

}  // namespace

CKorvoPopupMenuDlg::CKorvoPopupMenuDlg(CWnd* parent, const COwnerDrawMenu& menu, CPoint point, CWnd& owner)
    : CDialog("popup_menu", parent), owner_(owner.GetSafeHwnd()), point_(point), menu_(menu) {
  On(WM_SHOWWINDOW, &CKorvoPopupMenuDlg::OnShowWindow);
  On(WM_TIMER, &CKorvoPopupMenuDlg::OnTimer);
}

void CKorvoPopupMenuDlg::OnShowWindow(bool shown) {
  if (!shown) {
    KillTimer(kOpenTimer);
    return;
  }
  MoveWindow(point_.x, point_.y, 1, 1);
  SetTimer(kOpenTimer, kOpenDelayMs);
}

void CKorvoPopupMenuDlg::OnTimer() {
  // Tracking a menu runs a message loop, in which a live timer would fire again and open a second
  // menu.
  KillTimer(kOpenTimer);
  const UINT command = Copy(menu_).TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, point_, this);
  korvo::PostMessage(owner_, WM_COMMAND, command);
  builtMenus_.clear();
  EndDialog(0);
}

COwnerDrawMenu& CKorvoPopupMenuDlg::Copy(const COwnerDrawMenu& source) {
  // The recursion below adds to `builtMenus_` while `copy` is in use, so that container must not
  // move its elements.
  COwnerDrawMenu& copy = builtMenus_.emplace_back(this);
  for (int position = 0; position < source.GetMenuItemCount(); ++position) {
    const COwnerDrawMenuItem& item = *source.GetItem(position);
    if (const auto* submenu = dynamic_cast<const COwnerDrawMenu*>(source.GetSubMenu(position))) {
      copy.AppendItem(MF_POPUP | MF_OWNERDRAW, Copy(*submenu).GetSafeHmenu(), item.text);
    } else {
      copy.AppendItem(item.flags, item.id, item.text, item.icon, item.selectedIcon, item.emphasis);
    }
  }
  return copy;
}

}  // namespace korvo
