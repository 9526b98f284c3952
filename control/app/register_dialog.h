#pragma once

#include <string>

#include "platform/win/dialog.h"

namespace korvo {

/** Asks for the nickname and password of a protected place. IDOK: the session has them for its next log-in.
 *  IDCANCEL: the user gave up, or went to the place's registration page. */
class CKorvoRegisterDlg : public CDialog {
 public:
  static constexpr UINT kNickname = 209;
  static constexpr UINT kRegister = 264;
  static constexpr UINT kPassword = 265;
  static constexpr UINT kPlaceName = 268;

  CKorvoRegisterDlg(std::string placeName, std::string registrationUrl, CWnd* parent = nullptr);

 protected:
  virtual void OnRegister();

 private:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& exchange) override;
  void OnOK() override;

  std::string nickname_;
  std::string password_;
  std::string placeName_;
  std::string registrationUrl_;
};

}  // namespace korvo
