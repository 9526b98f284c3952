#pragma once

#include <pthread.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace korvo::mv3d {

/** Barks from a thread of its own when the thread that made it has used too much processor time or memory. A
 * busy machine therefore never makes an innocent script look slow. */
class Watchdog {
 public:
  Watchdog();
  ~Watchdog();

  /** Runs `work`, and returns the processor seconds that it took. `bark` is called at most once, meanwhile.
   */
  double Watch(double seconds, const std::function<void()>& work, const std::function<void()>& bark);

 private:
  double ProcessorSeconds() const;
  void Patrol();

  clockid_t clock_{};
  std::mutex mutex_;
  std::condition_variable changed_;
  const std::function<void()>* bark_ = nullptr;
  double deadline_ = 0;
  std::uint64_t watches_ = 0;
  bool asleep_ = false;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace korvo::mv3d
