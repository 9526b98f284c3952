#include "chat/invite_dialog.h"

#include <map>
#include <utility>

#include "chat/chat_common.h"
#include "control/app/app.h"
#include "control/app/dialog_helpers.h"
#include "control/app/settings.h"
#include "control/app/text.h"
#include "session/object_list.h"

namespace korvo {
namespace {

constexpr int kSecondsBetweenRings = 20;
constexpr int kDefaultTimeoutSeconds = 60;

std::map<ModelKey, CKorvoInviteDlg*>& OpenInvitations() {
  static std::map<ModelKey, CKorvoInviteDlg*> invitations;
  return invitations;
}

int TimeoutSeconds() {
  int seconds = 0;
  Settings().GetIntFromIni("[MultiUser]requestTimeout", seconds, /*reread=*/true);
  return seconds > 0 ? seconds : kDefaultTimeoutSeconds;
}

}  // namespace

CKorvoInviteDlg::CKorvoInviteDlg(int type, ModelKey caller, CWnd* parent)
    : CDialog("invitation", parent), caller_(caller) {
  if (type == kChatInvitation) {
    title_ = Settings().GetString("[DialogTitles]chatInvite");
    text_ = FormatSetting("[DialogString]chatInvite", RequireModel().GetHandleName(caller));
  }
  Bind(kText, textView_, ES_MULTILINE | ES_READONLY);
  OnClicked(kAcceptButton, &CKorvoInviteDlg::OnAccept);
  OnClicked(kDenyButton, &CKorvoInviteDlg::OnDeny);
  OnClicked(kNotNowButton, &CKorvoInviteDlg::OnCancel);
  On(WM_KORVO_TICK, &CKorvoInviteDlg::OnTick);
  On(WM_DESTROY, &CKorvoInviteDlg::CleanUp);
  OpenInvitations()[caller] = this;
}

CKorvoInviteDlg::~CKorvoInviteDlg() { CleanUp(); }

bool CKorvoInviteDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CancelMouseCapture();
  SetWindowText(title_);
  textView_.SetWindowText(text_);
  textView_.SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
  SetDlgItemText(kAcceptButton, Settings().GetString("[ButtonTitles]chatAccept"));
  SetDlgItemText(kDenyButton, Settings().GetString("[ButtonTitles]chatDeny"));
  SetDlgItemText(kNotNowButton, Settings().GetString("[ButtonTitles]chatLater"));

  secondsLeft_ = TimeoutSeconds();
  timerClient_ = RequireModel().AddTimerClient(this, kSecondsBetweenRings * kCyclesPerSecond);
  cascade_.emplace().Place(*this);
  TheApp().PlaySoundFile(kSoundChatRing);
  // On a button, the focus would let the next blank that the user types answer the call.
  textView_.SetFocus();
  return false;
}

bool CKorvoInviteDlg::Withdraw(ModelKey caller) {
  const auto found = OpenInvitations().find(caller);
  if (found == OpenInvitations().end()) return false;
  found->second->Close(kInviteWithdrawn);
  return true;
}

void CKorvoInviteDlg::OnTick() {
  secondsLeft_ -= kSecondsBetweenRings;
  if (secondsLeft_ <= 0) Close(kInviteTimedOut);
  TheApp().PlaySoundFile(kSoundChatRing);
}

void CKorvoInviteDlg::Close(InviteAnswer answer) {
  CleanUp();
  EndDialog(answer);
}

void CKorvoInviteDlg::CleanUp() {
  CKorvoTimerClient* client = std::exchange(timerClient_, nullptr);
  CKorvoObjectList* model = CKorvoObjectList::GetObjectList();
  if (client != nullptr && model != nullptr) model->RemoveTimerClient(client);
  std::erase_if(OpenInvitations(), [this](const auto& entry) { return entry.second == this; });
  cascade_.reset();
}

}  // namespace korvo
