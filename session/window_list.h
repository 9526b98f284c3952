#pragma once

#include <vector>

#include "platform/win/wnd.h"

namespace korvo {

/** Names a window that may be destroyed without notice, or is still to be created. */
class WindowRef {
 public:
  explicit WindowRef(CWnd& window) : window_(&window), handle_(window.GetSafeHwnd()) {}

  bool Is(const CWnd* window) const { return window == window_; }

  HWND Get() const {
    if (handle_ == kNoWindow) handle_ = window_->GetSafeHwnd();
    return handle_;
  }

 private:
  CWnd* window_;
  mutable HWND handle_;
};

/** The receivers of one kind of message, in the order of their registration. */
class WindowList {
 public:
  /** Null is ignored. */
  void Add(CWnd* window);
  /** Removes the first occurrence. */
  void Remove(const CWnd* window);

  /** True when every delivery returned non-zero. Receivers may change the list meanwhile. */
  bool Deliver(UINT message, const MessageParam& wParam, const MessageParam& lParam, bool send) const;

 private:
  std::vector<WindowRef> windows_;
};

}  // namespace korvo
