#pragma once

#include <string>

#include "platform/win/dialog.h"

namespace korvo {

/** The product line, the rights notice and the version. */
class CKorvoAboutDlg : public CDialog {
 public:
  static constexpr UINT kVersion = 274;

  explicit CKorvoAboutDlg(std::string version, CWnd* parent = nullptr);

 private:
  bool OnInitDialog() override;
  void DoDataExchange(CDataExchange& exchange) override;

  std::string version_;
};

}  // namespace korvo
