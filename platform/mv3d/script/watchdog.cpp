/*
 * Measures work against a budget of processor time and memory, and barks from a second thread when
 * it runs out. Watch sets limit_ and bark_ under the mutex, runs the work unlocked and then
 * withdraws bark_. Patrol sleeps until bark_ is set, then compares the use with the limits after
 * each round.
 */
#include "platform/mv3d/script/watchdog.h"

#include <sys/resource.h>

#include <chrono>
#include <utility>

namespace korvo::mv3d {
namespace {

constexpr std::chrono::milliseconds kRound{10};
constexpr double kNanosecondsPerSecond = 1e9;
constexpr double kBytesPerKilobyte = 1024;  // the unit of the largest resident size

}  // namespace

Watchdog::Watchdog() {
  // This is the clock of the constructing thread, so Watch has to be called on that thread.
  pthread_getcpuclockid(pthread_self(), &clock_);
  thread_ = std::thread([this] { Patrol(); });
}

Watchdog::~Watchdog() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_one();
  thread_.join();
}

Watchdog::Usage Watchdog::UsedSoFar() const {
  timespec time{};
  clock_gettime(clock_, &time);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return {static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / kNanosecondsPerSecond,
          static_cast<double>(usage.ru_maxrss) * kBytesPerKilobyte};
}

void Watchdog::Watch(Usage& left, const std::function<void()>& work, const std::function<void()>& bark) {
  const Usage before = UsedSoFar();
  std::unique_lock lock(mutex_);
  bark_ = &bark;
  // The limits are totals: with 3 s used and 2 s left, the bark comes past 5 s.
  limit_ = {before.seconds + left.seconds, before.bytes + left.bytes};
  if (asleep_) changed_.notify_one();
  lock.unlock();
  work();
  lock.lock();
  bark_ = nullptr;
  const Usage after = UsedSoFar();
  left = {limit_.seconds - after.seconds, limit_.bytes - after.bytes};
}

void Watchdog::Patrol() {
  std::unique_lock lock(mutex_);
  while (!ending_) {
    asleep_ = true;
    changed_.wait(lock, [this] { return bark_ || ending_; });
    asleep_ = false;
    // Waits out the round even if the work ends, so many short runs share one waking.
    changed_.wait_for(lock, kRound, [this] { return ending_; });
    const Usage used = UsedSoFar();
    // The mutex is held during the bark, so Watch cannot return and let the function go.
    if (bark_ && (used.seconds > limit_.seconds || used.bytes > limit_.bytes))
      (*std::exchange(bark_, nullptr))();
  }
}

}  // namespace korvo::mv3d
