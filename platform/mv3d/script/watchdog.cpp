#include "platform/mv3d/script/watchdog.h"

#include <sys/resource.h>

#include <chrono>

namespace korvo::mv3d {
namespace {

constexpr std::chrono::milliseconds kRound{10};
constexpr long kMaxGrowthKiB = 256 * 1024;

long PeakMemoryKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

Watchdog::Watchdog() {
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

double Watchdog::ProcessorSeconds() const {
  timespec time{};
  clock_gettime(clock_, &time);
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

double Watchdog::Watch(double seconds, const std::function<void()>& work, const std::function<void()>& bark) {
  const double start = ProcessorSeconds();
  std::unique_lock lock(mutex_);
  bark_ = &bark;
  deadline_ = start + seconds;
  ++watches_;
  if (asleep_) changed_.notify_one();
  lock.unlock();
  work();
  lock.lock();
  bark_ = nullptr;
  return ProcessorSeconds() - start;
}

void Watchdog::Patrol() {
  std::unique_lock lock(mutex_);
  long memory_at_start = 0;
  for (std::uint64_t watch = 0; !ending_;) {
    asleep_ = watch == watches_ && !bark_;
    changed_.wait(lock, [&] { return !asleep_ || ending_ || watch != watches_; });
    asleep_ = false;
    if (watch != watches_) memory_at_start = PeakMemoryKiB();
    watch = watches_;
    changed_.wait_for(lock, kRound, [this] { return ending_; });
    if (bark_ && (ProcessorSeconds() > deadline_ || PeakMemoryKiB() - memory_at_start > kMaxGrowthKiB)) {
      (*bark_)();
      bark_ = nullptr;
    }
  }
}

}  // namespace korvo::mv3d
