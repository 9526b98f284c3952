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
  struct Usage {
    double seconds;
    double bytes;  // by which the program's peak grows, so garbage that is collected does not count
  };

  Watchdog();
  ~Watchdog();

  /** Runs `work`, and takes what it used off `left`. `bark` is called, at most once, if that runs out
   * meanwhile. */
  void Watch(Usage& left, const std::function<void()>& work, const std::function<void()>& bark);

 private:
  Usage UsedSoFar() const;
  void Patrol();

  clockid_t clock_{};
  std::mutex mutex_;
  std::condition_variable changed_;
  const std::function<void()>* bark_ = nullptr;
  Usage limit_{};
  bool asleep_ = false;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace korvo::mv3d
