/*
 * Passes work to the user-interface thread in two ways, under one mutex. Posted tasks wait in
 * posted_ until RunNextPosted runs them, and nobody waits for them. SendAndWait queues a record on
 * its own stack in sends_ and sleeps on sendsChanged_ until ServeSends, Unregister or Close marks
 * it answered.
 */
#include "platform/win/message_queue.h"

#include <algorithm>

namespace korvo::win {

MessageQueue& MessageQueue::Get() {
  // Never destroyed, because static windows and late threads still ask for it at exit.
  static auto* queue = new MessageQueue;
  return *queue;
}

void MessageQueue::Open(std::function<void()> wake) {
  const std::lock_guard lock(mutex_);
  uiThread_ = std::this_thread::get_id();
  wake_ = std::move(wake);
}

void MessageQueue::Close() {
  while (Send* send = TakeSend()) Answer(*send, 0);
  // Declared before the lock, so the dropped tasks are destroyed after the mutex is free and their
  // destructors may call the queue.
  std::deque<std::function<void()>> dropped;
  const std::lock_guard lock(mutex_);
  dropped.swap(posted_);
  wake_ = nullptr;
}

bool MessageQueue::IsUiThread() const {
  const std::lock_guard lock(mutex_);
  return uiThread_ == std::this_thread::get_id();
}

void MessageQueue::Wake() {
  const std::lock_guard lock(mutex_);
  // Runs with the mutex held, so wake_ must not call back into the queue.
  if (wake_ && uiThread_ != std::this_thread::get_id()) wake_();
}

HWND MessageQueue::Register(CWnd& window) {
  const std::lock_guard lock(mutex_);
  const auto handle = static_cast<HWND>(++lastHandle_);
  windows_.emplace(handle, &window);
  return handle;
}

void MessageQueue::Unregister(HWND window) {
  const std::lock_guard lock(mutex_);
  windows_.erase(window);
  // Answers the sends still queued for this window, with result 0, as it removes them; one already
  // taken is answered by its taker.
  std::erase_if(sends_, [window](Send* send) { return send->answered = send->msg.hwnd == window; });
  sendsChanged_.notify_all();
}

CWnd* MessageQueue::Find(HWND window) const {
  const std::lock_guard lock(mutex_);
  const auto found = windows_.find(window);
  return found != windows_.end() ? found->second : nullptr;
}

std::vector<HWND> MessageQueue::AllWindows() const {
  const std::lock_guard lock(mutex_);
  std::vector<HWND> handles;
  handles.reserve(windows_.size());
  for (const auto& entry : windows_) handles.push_back(entry.first);
  // Handles count up and are not reused, so sorting them gives the order of creation.
  std::sort(handles.begin(), handles.end());
  return handles;
}

void MessageQueue::Post(std::function<void()> task) {
  const std::lock_guard lock(mutex_);
  posted_.push_back(std::move(task));
  if (wake_ && uiThread_ != std::this_thread::get_id()) wake_();
}

bool MessageQueue::RunNextPosted() {
  std::unique_lock lock(mutex_);
  if (posted_.empty()) return false;
  // Moved out and run without the lock, so that the task may post again.
  const std::function<void()> task = std::move(posted_.front());
  posted_.pop_front();
  lock.unlock();
  task();
  return true;
}

LRESULT MessageQueue::SendAndWait(const MSG& msg) {
  Send send{msg};
  std::unique_lock lock(mutex_);
  // Checked under the same lock as the queueing, so Unregister cannot come in between and leave
  // this send behind.
  if (!windows_.contains(msg.hwnd)) return 0;
  sends_.push_back(&send);
  if (wake_) wake_();
  sendsChanged_.wait(lock, [&] { return send.answered; });
  return send.result;
}

bool MessageQueue::ServeSends() {
  bool served = false;
  while (Send* send = TakeSend()) {
    const MSG& msg = send->msg;
    Answer(*send, SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam));
    served = true;
  }
  return served;
}

MessageQueue::Send* MessageQueue::TakeSend() {
  const std::lock_guard lock(mutex_);
  if (sends_.empty()) return nullptr;
  Send* send = sends_.front();
  sends_.pop_front();
  return send;
}

void MessageQueue::Answer(Send& send, LRESULT result) {
  const std::lock_guard lock(mutex_);
  send.result = result;
  send.answered = true;
  sendsChanged_.notify_all();
}

}  // namespace korvo::win
