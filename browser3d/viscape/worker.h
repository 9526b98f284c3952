#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "platform/win/types.h"

namespace korvo {

/** A thread that makes a pass whenever it is woken, and can have the user-interface thread act for it.
 *
 *  Stopping it needs nothing of the user-interface thread, so that thread may do so at any time, even from
 *  inside a handler that it is running for the worker. */
class Worker {
 public:
  explicit Worker(std::function<void()> pass);
  /** Stops the thread and joins it. */
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  /** Has another pass made, after the one that is under way. */
  void Wake();
  bool IsRunning() const;

  /** From inside a pass: runs `task` on the user-interface thread and waits for its result. Once the worker
   *  is stopped the result is nothing, and a task that has not begun never will. A task that can lead to
   *  the stop must own all that it uses. */
  std::optional<LRESULT> Call(std::function<LRESULT()> task);

 private:
  struct State;

  bool AwaitWake();

  const std::shared_ptr<State> state_;  // shared with the task that is on its way
  std::thread thread_;
};

}  // namespace korvo
