#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/win/wnd.h"

namespace korvo::win {

/** All that other threads may touch: which handles are alive, and the messages on their way to them. */
class MessageQueue {
 public:
  static MessageQueue& Get();

  /** Makes the caller the user-interface thread; `wake` interrupts its sleep, from any thread. */
  void Open(std::function<void()> wake);
  /** Drops all that is waiting. */
  void Close();
  bool IsUiThread() const;
  void Wake();

  HWND Register(CWnd& window);
  void Unregister(HWND window);
  CWnd* Find(HWND window) const;
  /** Oldest first. */
  std::vector<HWND> AllWindows() const;

  void Post(std::function<void()> task);
  /** Runs the oldest posted task. False when there is none. */
  bool RunNextPosted();

  /** From another thread: waits until the user-interface thread has delivered the message. */
  LRESULT SendAndWait(const MSG& msg);
  /** Delivers the messages that other threads wait on. False when there are none. */
  bool ServeSends();

 private:
  struct Send {
    MSG msg;
    LRESULT result = 0;
    bool answered = false;
  };

  Send* TakeSend();
  void Answer(Send& send, LRESULT result);

  mutable std::mutex mutex_;
  std::condition_variable sendsChanged_;
  std::thread::id uiThread_ = std::this_thread::get_id();
  std::function<void()> wake_;
  std::unordered_map<HWND, CWnd*> windows_;
  std::uintptr_t lastHandle_ = 0;
  std::deque<std::function<void()>> posted_;
  std::deque<Send*> sends_;
};

}  // namespace korvo::win
