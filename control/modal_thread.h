#pragma once

#include <functional>
#include <string>

#include "platform/win/dialog.h"

namespace korvo {

/** One run of a dialog in plug-in mode, with its countdown. All windows belong to the one user-interface
 *  thread, so the "thread" is the dialog's own message loop, and the caller's polling is a timer in it. */
class CKorvoModalThread : public CWnd {
 public:
  static constexpr unsigned kPollMs = 300;

  /** What the caller does at each poll, for as long as it has not let go of the run. */
  struct Caller {
    std::function<void()> runCycle;
    std::function<void(const std::string&)> showStatus;
  };

  /** `current` names the one run that is going on: this one, until it ends or is aborted. */
  CKorvoModalThread(CKorvoModalThread*& current, CDialog& dialog, Caller caller);
  ~CKorvoModalThread() override;

  /** Shows the dialog and returns its result; IDCANCEL after `Abort`. */
  int Run(unsigned timeoutMs, bool broadcastCancel);

  /** Ends the dialog from outside. The caller is not touched again, and may go before `Run` returns. */
  void Abort();

 private:
  void OnPoll();
  void SetReleased();

  CKorvoModalThread*& current_;
  CDialog& dialog_;
  Caller caller_;
  bool released_ = false;
  unsigned timeoutMs_ = 0;
  bool broadcastCancel_ = false;
  unsigned elapsedMs_ = 0;
};

}  // namespace korvo
