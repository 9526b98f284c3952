#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>

namespace korvo::os {

/** Milliseconds since an arbitrary moment. Never wraps and never goes back. */
using Ticks = int64_t;

inline constexpr Ticks kTicksPerSecond = 1000;

/** The one clock. Everything that waits, expires or stamps reads it, from any thread. */
Ticks NowTicks();

/** Calendar time since 1970, from the same clock. */
int64_t NowUnixMilliseconds();
inline int64_t NowUnixSeconds() { return NowUnixMilliseconds() / kTicksPerSecond; }

/** A calendar time broken down in UTC. */
std::tm UtcTime(int64_t unixSeconds);

/** Replaces the system's clock for as long as it lives; time then moves only by Advance. They nest. */
class ManualClock {
 public:
  ManualClock();
  ~ManualClock();
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  /** The clock in force, or null when time is real. A loop must not sleep for a timer of a manual clock. */
  static ManualClock* Current();

  void Advance(Ticks milliseconds) { ticks_ += milliseconds; }
  Ticks ticks() const { return ticks_; }
  int64_t unixMilliseconds() const { return unixOffset_ + ticks_; }

 private:
  ManualClock* outer_;
  std::atomic<Ticks> ticks_;
  int64_t unixOffset_;
};

}  // namespace korvo::os
