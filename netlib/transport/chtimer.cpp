/*
 * Keeps armed timers in one process-wide map sorted by due tick and serial, so the next to fire is
 * at its front, while each timer holds its own key and can take itself out.
 */
#include "netlib/transport/chtimer.h"

#include <map>

#include "platform/os/clock.h"

namespace korvo {
namespace {

struct chTimerList {
  std::map<chTimer::Place, chTimer*> armed;
  uint64_t nextSerial = 0;
};

// Never destroyed: timers inside other static objects cancel themselves as the process ends.
chTimerList& Timers() {
  static chTimerList& timers = *new chTimerList;
  return timers;
}

}  // namespace

void chTimer::FireDue() {
  const auto& armed = Timers().armed;
  while (!armed.empty() && armed.begin()->first.first < chTimerNow()) {
    chTimer& timer = *armed.begin()->second;
    // The callback runs from a local, after the timer is disarmed, because it may restart or
    // destroy the timer that held it.
    const std::function<void()> callback = std::move(timer.callback_);
    timer.Cancel();
    callback();
  }
}

void chTimerExit() {
  const auto& armed = Timers().armed;
  while (!armed.empty()) armed.begin()->second->Cancel();
}

void chTimer::Start(chTick delay, std::function<void()> callback) {
  Cancel();
  place_ = Place{chTimerNow() + delay, Timers().nextSerial++};
  callback_ = std::move(callback);
  Timers().armed.emplace(*place_, this);
  ++armedCount_;
}

void chTimer::Cancel() {
  if (!place_) return;
  Timers().armed.erase(*place_);
  --armedCount_;
  place_.reset();
  callback_ = nullptr;
}

}  // namespace korvo
