#pragma once

#include <optional>
#include <string>

#include "control/app/box_cascade.h"
#include "platform/win/dialog.h"
#include "platform/win/rich_edit.h"
#include "session/chat_views.h"

namespace korvo {

struct CKorvoTimerClient;

/** Rings, and asks whether the user takes a private call. Its result is an `InviteAnswer`; Escape and the
 *  close box mean "not now". */
class CKorvoInviteDlg : public CDialog {
 public:
  /** The one type of invitation that has a title and a text. */
  static constexpr int kChatInvitation = 8;

  enum ControlId : UINT { kText = 211, kNotNowButton = 214, kAcceptButton = 215, kDenyButton = 216 };

  CKorvoInviteDlg(int type, ModelKey caller, CWnd* parent = nullptr);
  ~CKorvoInviteDlg() override;

  /** Ends the caller's newest invitation with `kInviteWithdrawn`. False when none is open. */
  static bool Withdraw(ModelKey caller);
  void Close(InviteAnswer answer);

 protected:
  bool OnInitDialog() override;
  /** The dialog opens while the user types, so Enter alone must not answer it. */
  void OnOK() override {}
  void OnCancel() override { Close(kInviteNotNow); }

 private:
  void OnAccept() { Close(kInviteAccepted); }
  void OnDeny() { Close(kInviteDenied); }
  void OnTick();
  void CleanUp();

  const ModelKey caller_;
  std::string title_;
  std::string text_;
  CRichEditCtrl textView_;
  CKorvoTimerClient* timerClient_ = nullptr;
  std::optional<BoxCascade> cascade_;
  int secondsLeft_ = 0;
};

}  // namespace korvo
