#include "control/about_dialog.h"
#include "control/app/plugin_host.h"
#include "control/app/settings.h"
#include "control/korvo_ctrl.h"
#include "control/modal_thread.h"
#include "control/popup_menu_dialog.h"
#include "control/prop_page.h"
#include "session/ui_ctrl.h"

namespace korvo {
namespace {

constexpr unsigned kPopupTimeoutMs = 30000;

}  // namespace

int CKorvoCtrl::RunModal(CDialog& dialog, unsigned timeoutMs, bool broadcastCancel) {
  SetRightToLeftDialogs(Settings().GetInt("[World Params]rightaligned") != 0);
  if (!IsNetscapeMode()) return dialog.DoModal();

  // The main timer runs on under the dialog. Cycles on top of its own would hurry all that is counted in
  // them, so a poll only steps in for a timer that is slower than itself.
  const auto runCycle = [this] {
    if (uiCtrl_ && uiCtrl_->GetCycleMs() > CKorvoModalThread::kPollMs) uiCtrl_->SendMessage(WM_TIMER);
  };
  CKorvoModalThread thread(modalThread_, dialog,
                           {runCycle, [this](const std::string& text) { ShowStatus(text); }});
  return thread.Run(timeoutMs, broadcastCancel);
}

void CKorvoCtrl::TrackPopup(CMenu& menu, CPoint point, CWnd& owner) {
  for (int position = 0; rightAligned_ && position < menu.GetMenuItemCount(); ++position) {
    menu.AddItemFlags(position, MFT_RIGHTJUSTIFY | MFT_RIGHTORDER);
  }
  if (IsNetscapeMode()) {
    CKorvoPopupMenuDlg dialog(nullptr, dynamic_cast<const COwnerDrawMenu&>(menu), point, owner);
    RunModal(dialog, kPopupTimeoutMs, /*broadcastCancel=*/true);
  } else {
    menu.TrackPopupMenu(rightAligned_ ? TPM_RIGHTALIGN : 0, point, &owner);
  }
}

void CKorvoCtrl::AboutBox() {
  CKorvoAboutDlg dialog(GetVersionString());
  RunModal(dialog);
}

void CKorvoCtrl::OnProperties() {
  CKorvoPropPage page;
  RunModal(page);
}

}  // namespace korvo
