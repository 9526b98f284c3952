#include "ui/settings/settings_dialogs.h"

#include "session/object_list.h"
#include "ui/settings/firewall_dialog.h"
#include "ui/settings/personal_data_dialog.h"
#include "ui/settings/table_dialog.h"

namespace korvo {
namespace {

void PostIfReconnectWanted(CKorvoObjectList& model, UINT request) {
  if (!model.GetReconnect()) return;
  model.SetReconnect(false);
  model.PostMessage(request);
}

}  // namespace

void RunConnectionDialog(CKorvoObjectList& model) {
  RunDialog<CKorvoFirewallDlg>();
  PostIfReconnectWanted(model, WM_KORVO_UI_RECONNECT);
}

void RunPersonalDataDialog(CKorvoObjectList& model, ModelKey member) {
  CKorvoPersonalDataDlg dialog(member);
  model.GetControl().RunModal(dialog);
  PostIfReconnectWanted(model, WM_KORVO_UI_RELOADSCENE);
}

void SettingsDialogs::RunBodyLanguageDialog() { RunDialog<CKorvoBodyLanguageDlg>(); }

void SettingsDialogs::RunChatMacroDialog() { RunDialog<CKorvoChatMacroDlg>(); }

void SettingsDialogs::AskConnectionSettings() {
  CKorvoFirewallDlg dialog;
  dialog.SetRelogon(true);
  Shell::Current()->RunModal(dialog);
}

}  // namespace korvo
