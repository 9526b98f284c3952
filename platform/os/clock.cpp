#include "platform/os/clock.h"

namespace korvo::os {
namespace {

// A manual clock starts on a whole second of a fixed day, so that runs repeat exactly.
constexpr int64_t kManualStartUnixMilliseconds = 1'800'000'000'000;
constexpr int64_t kNanosecondsPerTick = 1'000'000;

std::atomic<ManualClock*> manualClock;

int64_t SystemMilliseconds(clockid_t source) {
  timespec now{};
  clock_gettime(source, &now);
  return now.tv_sec * kTicksPerSecond + now.tv_nsec / kNanosecondsPerTick;
}

}  // namespace

Ticks NowTicks() {
  const ManualClock* manual = manualClock;
  return manual != nullptr ? manual->ticks() : SystemMilliseconds(CLOCK_MONOTONIC);
}

int64_t NowUnixMilliseconds() {
  const ManualClock* manual = manualClock;
  return manual != nullptr ? manual->unixMilliseconds() : SystemMilliseconds(CLOCK_REALTIME);
}

std::tm UtcTime(int64_t unixSeconds) {
  const std::time_t time = unixSeconds;
  std::tm parts{};
  gmtime_r(&time, &parts);
  return parts;
}

ManualClock::ManualClock()
    : outer_(manualClock),
      ticks_((NowTicks() / kTicksPerSecond + 1) * kTicksPerSecond),
      unixOffset_(kManualStartUnixMilliseconds - ticks_) {
  manualClock = this;
}

ManualClock::~ManualClock() { manualClock = outer_; }

ManualClock* ManualClock::Current() { return manualClock; }

}  // namespace korvo::os
