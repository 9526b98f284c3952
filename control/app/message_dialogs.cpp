/*
 * Implements the information, error and confirmation boxes on a shared base that shows the text
 * and holds a place in the box cascade. The functions at the end build a box on the stack and run
 * it through the shell. However a box ends, control passes through OnClosed, which releases the
 * cascade place and, for the information box, its timer client.
 */
#include "control/app/message_dialogs.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "control/app/app.h"
#include "control/app/dialog_helpers.h"
#include "control/app/dialog_session.h"
#include "control/app/settings.h"
#include "control/app/shell.h"
#include "platform/win/rich_edit.h"

namespace korvo {
namespace {

constexpr UINT kInfoText = 227;
constexpr UINT kErrorText = 228;
constexpr UINT kConfirmText = 251;

constexpr int kClosedItself = 0;
constexpr int kDefaultInfoSeconds = 30;
// Keeps the product with the cycles within int: 2147483647 / 5 is 429496729, and times 5 that is
// 2147483645.
constexpr int kLongestSeconds = std::numeric_limits<int>::max() / kCyclesPerSecond;

int InfoTimeoutCycles() {
  int seconds = 0;
  Settings().GetIntFromIni("[MultiUser]infoTimeout", seconds, true);
  // Zero, a negative number or a missing setting gives 30 seconds, which is 150 cycles.
  return (seconds > 0 ? std::min(seconds, kLongestSeconds) : kDefaultInfoSeconds) * kCyclesPerSecond;
}

int Run(CDialog& box) {
  Shell* shell = Shell::Current();
  // Without a shell the box still runs, in its own modal loop.
  return shell != nullptr ? shell->RunModal(box) : box.DoModal();
}

}  // namespace

MessageDialog::MessageDialog(std::string_view templateName, UINT textId, std::string text, CWnd* parent)
    : CDialog(templateName, parent), text_(std::move(text)), textView_(std::make_unique<CRichEditCtrl>()) {
  Bind(textId, *textView_, ES_MULTILINE | ES_READONLY);
}

// Defined here because the header only declares CRichEditCtrl, and deleting it through the
// unique_ptr needs the complete type.
MessageDialog::~MessageDialog() = default;

int MessageDialog::DoModal() {
  const int result = CDialog::DoModal();
  // Covers a box that ended without going through Close. After Close this is a second run, which
  // finds nothing left to release.
  OnClosed();
  return result;
}

bool MessageDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CancelMouseCapture();
  textView_->SetWindowText(text_);
  textView_->SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
  cascade_.emplace();
  return true;
}

// Both buttons go through Close instead of the base class handlers, so that the cascade place is
// released at once.
void MessageDialog::OnOK() { Close(IDOK); }

void MessageDialog::OnCancel() { Close(IDCANCEL); }

void MessageDialog::Close(int result) {
  // DoModal returns only after every box opened later has ended too, which is too late for this.
  OnClosed();
  EndDialog(result);
}

void MessageDialog::OnClosed() { cascade_.reset(); }

CKorvoInfoDlg::CKorvoInfoDlg(std::string text, CWnd* parent)
    : MessageDialog("information", kInfoText, std::move(text), parent) {
  On(WM_KORVO_TICK, &CKorvoInfoDlg::OnTick);
}

bool CKorvoInfoDlg::OnInitDialog() {
  MessageDialog::OnInitDialog();
  SetInterfaceTexts(*this, "[DialogTitles]information", {kOkText});
  if (DialogSession* session = DialogSession::Current()) {
    timerClient_ = session->AddTimerClient(this, InfoTimeoutCycles());
  }
  // The base class call above has created cascade_, so it must come before this line.
  cascade_->Place(*this);
  return true;
}

void CKorvoInfoDlg::OnClosed() {
  // Clearing the member first means that a second run does not remove the client again.
  CKorvoTimerClient* client = std::exchange(timerClient_, nullptr);
  // Looked up anew, since the session may have ended while the box was open.
  DialogSession* session = DialogSession::Current();
  if (client != nullptr && session != nullptr) session->RemoveTimerClient(client);
  MessageDialog::OnClosed();
}

// The result 0 differs from IDOK and IDCANCEL, so a caller can tell a timeout from an answer.
void CKorvoInfoDlg::OnTick() { Close(kClosedItself); }

CKorvoErrorDlg::CKorvoErrorDlg(std::string text, CWnd* parent)
    : MessageDialog("error", kErrorText, std::move(text), parent) {}

bool CKorvoErrorDlg::OnInitDialog() {
  MessageDialog::OnInitDialog();
  SetInterfaceTexts(*this, "[DialogTitles]error", {kOkText});
  TheApp().PlaySoundFile(kSoundError);
  return true;
}

CKorvoConfirmDlg::CKorvoConfirmDlg(std::string text, CWnd* parent)
    : MessageDialog("confirmation", kConfirmText, std::move(text), parent) {}

bool CKorvoConfirmDlg::OnInitDialog() {
  MessageDialog::OnInitDialog();
  SetInterfaceTexts(*this, "[DialogTitles]confirm", {kOkText, kCancelText});
  TheApp().PlaySoundFile(kSoundError);
  return true;
}

void ShowInfoBox(const std::string& text) {
  CKorvoInfoDlg box(text);
  Run(box);
}

void ShowErrorBox(const std::string& text) {
  CKorvoErrorDlg box(text);
  Run(box);
}

bool AskToConfirm(const std::string& text) {
  CKorvoConfirmDlg box(text);
  return Run(box) == IDOK;
}

}  // namespace korvo
