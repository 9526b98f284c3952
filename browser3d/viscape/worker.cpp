/*
 * Runs a callback on its own thread, one pass per wake-up, and lets that callback borrow the
 * user-interface thread. Both sides meet in one State, whose flags and result sit under a single
 * mutex, with a condition variable for the worker to wait on. Wakes that arrive during a pass
 * merge into one further pass.
 */
#include "browser3d/viscape/worker.h"

#include <condition_variable>
#include <mutex>
#include <utility>

#include "platform/win/application.h"

namespace korvo {

struct Worker::State {
  std::mutex mutex;
  std::condition_variable changed;
  bool running = true;
  bool woken = false;
  std::optional<LRESULT> result;

  template <class Field, class Value>
  void Set(Field& field, Value value) {
    const std::lock_guard lock(mutex);
    field = value;
    changed.notify_one();
  }

  bool IsRunning() {
    const std::lock_guard lock(mutex);
    return running;
  }
};

Worker::Worker(std::function<void()> pass)
    : state_(std::make_shared<State>()), thread_([this, pass = std::move(pass)] {
        while (AwaitWake()) pass();
      }) {}

Worker::~Worker() {
  state_->Set(state_->running, false);
  thread_.join();
}

void Worker::Wake() { state_->Set(state_->woken, true); }

bool Worker::IsRunning() const { return state_->IsRunning(); }

bool Worker::AwaitWake() {
  std::unique_lock lock(state_->mutex);
  state_->changed.wait(lock, [this] { return state_->woken || !state_->running; });
  state_->woken = false;
  return state_->running;
}

std::optional<LRESULT> Worker::Call(std::function<LRESULT()> task) {
  PostTask([state = state_, task = std::move(task)] {
    // The task runs without the lock, so it may destroy the Worker; its result then lands in a
    // State that this closure keeps alive.
    if (state->IsRunning()) state->Set(state->result, task());
  });
  std::unique_lock lock(state_->mutex);
  state_->changed.wait(lock, [this] { return state_->result || !state_->running; });
  return state_->running ? std::exchange(state_->result, std::nullopt) : std::nullopt;
}

}  // namespace korvo
