/*
 * Runs a dialog in its own message loop while a timer polls the caller and counts down. Runs share
 * `current_`: a new one aborts the one before it.
 */
#include "control/modal_thread.h"

#include <algorithm>
#include <utility>

#include "platform/os/clock.h"

namespace korvo {
namespace {

constexpr UINT kPollTimer = 1;

}  // namespace

CKorvoModalThread::CKorvoModalThread(CKorvoModalThread*& current, CDialog& dialog, Caller caller)
    : current_(current), dialog_(dialog), caller_(std::move(caller)) {
  // `Abort` clears `current_`, so this run can enter itself only afterwards.
  if (current_ != nullptr) current_->Abort();
  current_ = this;
  On(WM_TIMER, &CKorvoModalThread::OnPoll);
  CreateMessageWindow();
}

CKorvoModalThread::~CKorvoModalThread() { SetReleased(); }

int CKorvoModalThread::Run(unsigned timeoutMs, bool broadcastCancel) {
  timeoutMs_ = timeoutMs;
  broadcastCancel_ = broadcastCancel;
  SetTimer(kPollTimer, kPollMs);
  const int result = dialog_.DoModal();
  if (released_) return IDCANCEL;
  caller_.showStatus("");
  return result;
}

void CKorvoModalThread::Abort() {
  SetReleased();
  dialog_.SendMessage(WM_CANCELMODE);  // a menu that it has open
  dialog_.EndDialog(IDCANCEL);
}

void CKorvoModalThread::OnPoll() {
  elapsedMs_ += kPollMs;
  caller_.runCycle();
  // The cycle may have shown a later dialog in place of this one.
  if (released_) return;
  // The test is for equality, so a timeout must be a multiple of `kPollMs`: 30000 is met at poll
  // 100.
  if (elapsedMs_ == timeoutMs_) {
    if (broadcastCancel_) {
      BroadcastMessage(WM_CANCELMODE);
    } else {
      dialog_.EndDialog(IDCANCEL);
    }
  }
  caller_.showStatus(std::to_string((timeoutMs_ - std::min(elapsedMs_, timeoutMs_)) / os::kTicksPerSecond));
}

void CKorvoModalThread::SetReleased() {
  // A second call must change nothing, or the destructor of an aborted run would clear the pointer
  // to its successor.
  if (std::exchange(released_, true)) return;
  KillTimer(kPollTimer);
  current_ = nullptr;
}

}  // namespace korvo
