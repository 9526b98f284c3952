/*
 * Shows the about box. The version given to the constructor stays in a member until data exchange
 * passes it to its control, while the title, the OK button and two fixed labels get their texts by
 * settings key.
 */
#include "control/about_dialog.h"

#include "control/app/dialog_helpers.h"

namespace korvo {
namespace {

constexpr UINT kVersionLabel = 201;
constexpr UINT kProductLabel = 302;

}  // namespace

CKorvoAboutDlg::CKorvoAboutDlg(std::string version, CWnd* parent)
    : CDialog("about", parent), version_(std::move(version)) {}

bool CKorvoAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetInterfaceTexts(
      *this, "[DialogTitles]about",
      {kOkText, {kProductLabel, "[DialogString]static001"}, {kVersionLabel, "[DialogString]static002"}});
  return true;
}

void CKorvoAboutDlg::DoDataExchange(CDataExchange& exchange) { DDX_Text(exchange, kVersion, version_); }

}  // namespace korvo
