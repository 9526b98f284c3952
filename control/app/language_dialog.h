#pragma once

#include "platform/win/dialog.h"

namespace korvo {

/** Lets the user choose one of the sixteen interface languages. Each choice goes into "[User]languageId" at
 *  once, in memory only; switching the texts is for the caller to do after IDOK. */
class CKorvoLanguageDlg : public CDialog {
 public:
  static constexpr UINT kKeepChatMacros = 330;
  static constexpr UINT kLanguageList = 379;

  explicit CKorvoLanguageDlg(CWnd* parent = nullptr);

  /** The language id, 0 (English) to 15; -1 until the user has chosen. */
  int GetChosenIndex() const { return chosenIndex_; }
  bool KeepsChatMacros() const { return keepChatMacros_; }

 private:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& exchange) override;
  void OnSelectionChanged();

  int chosenIndex_ = CB_ERR;
  bool keepChatMacros_ = true;
};

}  // namespace korvo
