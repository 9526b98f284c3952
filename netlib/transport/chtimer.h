#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "platform/os/clock.h"

namespace korvo {

/// Milliseconds on the one clock.
using chTick = int64_t;

inline chTick chTimerNow() { return os::NowTicks(); }

/// Fires every timer whose due tick has passed (equal is not enough), earliest first, and timers
/// with one due tick in the order they were started. Callbacks may start, cancel and destroy any
/// timer, their own included, and may call this function.
inline void chTimerRunDue();

/// Disarms every timer.
void chTimerExit();

/// A one-shot timer. It belongs to the object that it serves, and is cancelled when that dies.
class chTimer {
 public:
  /// Where an armed timer stands in the firing order: its due tick, then a serial number.
  using Place = std::pair<chTick, uint64_t>;

  chTimer() = default;
  chTimer(const chTimer&) = delete;
  chTimer& operator=(const chTimer&) = delete;
  ~chTimer() { Cancel(); }

  /// Arms the timer, in place of whatever it was armed for.
  void Start(chTick delay, std::function<void()> callback);
  void Cancel();

  const std::optional<Place>& place() const { return place_; }

 private:
  friend void chTimerRunDue();

  static void FireDue();

  // While no timer is armed, nothing can be due and the clock need not be read: every pump asks.
  static constinit inline size_t armedCount_ = 0;

  std::optional<Place> place_;
  std::function<void()> callback_;
};

inline void chTimerRunDue() {
  if (chTimer::armedCount_ != 0) chTimer::FireDue();
}

}  // namespace korvo
