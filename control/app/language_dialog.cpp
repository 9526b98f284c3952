#include "control/app/language_dialog.h"

#include "control/app/dialog_helpers.h"
#include "control/app/settings.h"

namespace korvo {
namespace {

// In the order of the language ids.
constexpr std::string_view kLanguageNameKeys[] = {
    "[DialogString]static035",  // English
    "[DialogString]static036",  // French
    "[DialogString]static037",  // German
    "[DialogString]static051",  // Spanish
    "[DialogString]static054",  // Swedish
    "[DialogString]static055",  // Slovak
    "[DialogString]static056",  // Greek
    "[DialogString]static057",  // Finnish
    "[DialogString]static058",  // Italian
    "[DialogString]static059",  // Korean
    "[DialogString]static060",  // Hungarian
    "[DialogString]static061",  // Russian
    "[DialogString]static062",  // Dutch
    "[DialogString]static063",  // Hebrew
    "[DialogString]static064",  // Chinese
    "[DialogString]static065",  // Czech
};

}  // namespace

CKorvoLanguageDlg::CKorvoLanguageDlg(CWnd* parent) : CDialog("language", parent) {
  OnControl(CBN_SELCHANGE, kLanguageList, &CKorvoLanguageDlg::OnSelectionChanged);
}

bool CKorvoLanguageDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetInterfaceTexts(*this, "[DialogTitles]languageDialog",
                    {kOkText, kCancelText, {kKeepChatMacros, "[DialogString]static038"}});
  auto& list = Item<CComboBox>(kLanguageList);
  for (const std::string_view key : kLanguageNameKeys) list.AddString(Settings().GetString(key));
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
