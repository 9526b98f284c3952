/*
 * Keeps the registered windows and hands a message to each in turn, either sent or posted. A
 * window added twice receives twice, and takes two removals to be gone.
 */
#include "session/window_list.h"

#include <algorithm>

namespace korvo {

void WindowList::Add(CWnd* window) {
  if (window) windows_.emplace_back(*window);
}

void WindowList::Remove(const CWnd* window) {
  const auto found = std::find_if(windows_.begin(), windows_.end(),
                                  [window](const WindowRef& entry) { return entry.Is(window); });
  if (found != windows_.end()) windows_.erase(found);
}

bool WindowList::Deliver(UINT message, const MessageParam& wParam, const MessageParam& lParam,
                         bool send) const {
  // The handles are copied first, because a receiver may add or remove windows while it handles a
  // sent message, which would invalidate an iterator into `windows_`.
  std::vector<HWND> receivers;
  receivers.reserve(windows_.size());
  for (const WindowRef& window : windows_) receivers.push_back(window.Get());

  bool all = true;
  for (const HWND receiver : receivers) {
    // `&=` doesn't short-circuit, so a zero answer won't keep the message from the later
    // receivers.
    all &= send ? SendMessage(receiver, message, wParam, lParam) != 0
                : PostMessage(receiver, message, wParam, lParam);
  }
  return all;
}

}  // namespace korvo
