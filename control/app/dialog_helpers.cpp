/*
 * Looks up a dialog's caption and labels in the settings by key, and frees the mouse by sending
 * WM_CANCELMODE to the window that holds the capture.
 */
#include "control/app/dialog_helpers.h"

#include "control/app/settings.h"

namespace korvo {

void SetInterfaceTexts(CDialog& dialog, std::string_view titleKey, std::initializer_list<ItemText> items) {
  dialog.SetWindowText(Settings().GetString(titleKey));
  for (const ItemText& item : items) dialog.SetDlgItemText(item.id, Settings().GetString(item.key));
}

void CancelMouseCapture() {
  // SendMessage returns after the holder has handled the message, so the cancelling is over before
  // the caller goes on.
  if (CWnd* holder = CWnd::GetCapture()) holder->SendMessage(WM_CANCELMODE);
}

}  // namespace korvo
