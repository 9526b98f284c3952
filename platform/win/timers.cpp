/*
 * Keeps the timers of all windows in one unsorted list and turns the earliest due one into a
 * WM_TIMER message. SetTimer and KillTimer edit the list, TimeToNextTimer tells how long remains,
 * and FireNextTimer sends at most one message per call. Entries whose window is gone are dropped
 * whenever the next timer is looked up.
 */
#include "platform/win/timers.h"

#include <algorithm>

#include "platform/os/clock.h"
#include "platform/win/application.h"
#include "platform/win/wnd.h"

namespace korvo {
namespace {

struct Timer {
  HWND window;
  UINT id;
  os::Ticks period;
  os::Ticks due;
};

std::vector<Timer>& Timers() {
  static auto* timers = new std::vector<Timer>;
  return *timers;
}

Timer* NextTimer() {
  std::vector<Timer>& timers = Timers();
  std::erase_if(timers, [](const Timer& timer) { return !IsWindow(timer.window); });
  const auto next = std::min_element(timers.begin(), timers.end(),
                                     [](const Timer& a, const Timer& b) { return a.due < b.due; });
  return next != timers.end() ? &*next : nullptr;
}

}  // namespace

UINT CWnd::SetTimer(UINT id, UINT milliseconds) {
  KillTimer(id);
  const os::Ticks period = std::max<os::Ticks>(milliseconds, 1);
  Timers().push_back({GetSafeHwnd(), id, period, os::NowTicks() + period});
  return id;
}

void CWnd::KillTimer(UINT id) {
  std::erase_if(Timers(),
                [&](const Timer& timer) { return timer.window == GetSafeHwnd() && timer.id == id; });
}

std::optional<std::int64_t> TimeToNextTimer() {
  const Timer* next = NextTimer();
  if (next == nullptr) return std::nullopt;
  return std::max<os::Ticks>(next->due - os::NowTicks(), 0);
}

bool win::FireNextTimer() {
  Timer* next = NextTimer();
  const os::Ticks now = os::NowTicks();
  if (next == nullptr || next->due > now) return false;
  // With due 100, period 10 and now 135, the first step gives 110, which is already past, so the
  // timer moves to 145.
  next->due += next->period;
  if (next->due <= now) next->due = now + next->period;
  // Comes last because a handler may set or kill timers, which moves the list's elements and
  // leaves `next` dangling.
  SendMessage(next->window, WM_TIMER, next->id);
  return true;
}

}  // namespace korvo
