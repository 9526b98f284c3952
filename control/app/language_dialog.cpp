/*
 * Fills a list with the names of the languages and writes each selection to the settings, using
 * the position in the list as the language id.
 */
#include "control/app/language_dialog.h"

#include "control/app/dialog_helpers.h"
#include "control/app/languages.h"
#include "control/app/settings.h"

namespace korvo {

CKorvoLanguageDlg::CKorvoLanguageDlg(CWnd* parent) : CDialog("language", parent) {
  OnControl(CBN_SELCHANGE, kLanguageList, &CKorvoLanguageDlg::OnSelectionChanged);
}

bool CKorvoLanguageDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetInterfaceTexts(*this, "[DialogTitles]languageDialog",
                    {kOkText, kCancelText, {kKeepChatMacros, "[DialogString]static038"}});
  auto& list = Item<CComboBox>(kLanguageList);
  // The list must keep the order of kLanguages: picking the third entry, German, stores 2. A
  // sorted list would store wrong ids.
  for (const Language& language : kLanguages) list.AddString(Settings().GetString(language.nameKey));
  // Selecting from code sends no CBN_SELCHANGE, so chosenIndex_ stays at CB_ERR until the user
  // picks something.
  list.SetCurSel(Settings().GetInt("[User]languageId"));
  return true;
}

void CKorvoLanguageDlg::DoDataExchange(CDataExchange& exchange) {
  DDX_Check(exchange, kKeepChatMacros, keepChatMacros_);
}

void CKorvoLanguageDlg::OnSelectionChanged() {
  chosenIndex_ = Item<CComboBox>(kLanguageList).GetCurSel();
  Settings().SetInt("[User]languageId", chosenIndex_);
  Item(IDOK).EnableWindow();
}

}  // namespace korvo
