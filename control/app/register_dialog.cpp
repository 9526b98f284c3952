/*
 * Collects the log-in data for a protected place. The constructor takes the nickname from the
 * settings and the password from the current dialog session, DoDataExchange moves the fields to
 * and from the controls, and OK hands both to the session. The register button instead ends the
 * dialog with IDCANCEL and opens the registration page.
 */
#include "control/app/register_dialog.h"

#include "control/app/app.h"
#include "control/app/dialog_helpers.h"
#include "control/app/dialog_session.h"
#include "control/app/settings.h"
#include "control/app/shell.h"
#include "control/app/text.h"
#include "platform/os/strings.h"

namespace korvo {
namespace {

constexpr UINT kFirstVisitLabel = 311;
constexpr UINT kOtherwiseLabel = 312;
constexpr UINT kNicknameLabel = 313;
constexpr UINT kPasswordLabel = 314;

}  // namespace

CKorvoRegisterDlg::CKorvoRegisterDlg(std::string placeName, std::string registrationUrl, CWnd* parent)
    : CDialog("registration", parent),
      nickname_(Settings().GetString("[Public Info]userName")),
      placeName_(std::move(placeName)),
      registrationUrl_(std::move(registrationUrl)) {
  if (const DialogSession* session = DialogSession::Current())
    password_ = session->GetAuthenticationPassword();
  OnClicked(kRegister, &CKorvoRegisterDlg::OnRegister);
}

bool CKorvoRegisterDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CancelMouseCapture();
  SetInterfaceTexts(*this, "[DialogTitles]registerDialog",
                    {{kFirstVisitLabel, "[DialogString]static015"},
                     {kOtherwiseLabel, "[DialogString]static016"},
                     {kNicknameLabel, "[DialogString]static017"},
                     {kPasswordLabel, "[DialogString]static018"},
                     {kRegister, "[ButtonTitles]register"},
                     kOkText,
                     kCancelText});
  TheApp().PlaySoundFile(kSoundError);
  // An absent key reads as -1 and therefore locks the nickname as well.
  if (Settings().GetInt("[World Params]protectname") != 0) Item(kNickname).EnableWindow(false);
  return true;
}

void CKorvoRegisterDlg::DoDataExchange(CDataExchange& exchange) {
  DDX_Text(exchange, kNickname, nickname_);
  DDX_Text(exchange, kPassword, password_);
  DDX_Text(exchange, kPlaceName, placeName_);
}

void CKorvoRegisterDlg::OnOK() {
  UpdateData();
  Settings().Store("[Public Info]userName", nickname_, true);
  // Read back because Store trims a nickname: " Ann " is kept as "Ann", and the session must get
  // the same form as the settings.
  const std::string nickname = Settings().GetString("[Public Info]userName");
  if (DialogSession* session = DialogSession::Current()) session->SetAuthentication(nickname, password_);
  EndDialog(IDOK);
}

// Without a URL the dialog stays open after the message. Otherwise "reg.html main" loses its frame
// name and becomes "reg.html?sceneurl=...&nickname=...". The nickname is the one just typed, which
// is why UpdateData comes first; it is not stored in the settings.
void CKorvoRegisterDlg::OnRegister() {
  UpdateData();
  if (registrationUrl_.empty()) {
    AfxMessageBox(FormatSetting("[DialogString]invalidAuthUrl", registrationUrl_), this);
    return;
  }
  // The server may name a frame after the URL, but registering takes the whole page.
  const std::string page = registrationUrl_.substr(0, registrationUrl_.find(' ')) +
                           "?sceneurl=" + PercentEncode(Settings().GetString("[Server]frameset")) +
                           "&nickname=" + PercentEncode(nickname_);
  EndDialog(IDCANCEL);
  if (Shell* shell = Shell::Current()) shell->ShowDocument(page, "_top");
}

}  // namespace korvo
