// The real client and server, watched from outside.

#include <cmath>
#include <ctime>
#include <thread>

#include "bench/bench.h"
#include "bench/visit.h"
#include "platform/os/program.h"
#include "platform/os/strings.h"

namespace korvo::bench {
namespace {

using namespace std::chrono_literals;

// Each sample of the start benchmark launches two programs, so this count means fourteen starts.
constexpr int kStarts = 7;
constexpr double kKiBPerMiB = 1024;

constexpr char kChatRoom[] = "server %HOST%\nport %PORT%\nscene room.vtx\nsname Room\nuseversionserver 0\n";

// Each sample times both programs on the same display and divides the two, so a slow machine
// weighs on both: 1.2 s over 0.4 s gives 3. SecondsToWindow() waits for a blank screen first, so
// the second start is not credited with the window of the first.
double FirstWindowRatio() {
  const Visit visit;
  if (const std::string unready = visit.Unready(); !unready.empty()) return Unmeasured(unready);
  return Median(kStarts, [&] {
    return visit.SecondsToWindow(visit.Client("/plaza.vtx")) /
           visit.SecondsToWindow({os::ProgramDirectory() + "../bench/empty-window"});
  });
}

/** All of it, the shared libraries' pages too. */
double ResidentMiB(int pid) {
  // The newline ties the match to the start of a line; the field is never on the first, which
  // holds an address range.
  constexpr std::string_view kField = "\nRss:";
  const std::string totals = os::ReadFile(Format("/proc/%d/smaps_rollup", pid)).value_or("");
  const std::size_t field = totals.find(kField);
  // The kernel counts in KiB, so 51200 becomes 50. A file that could not be read is an empty text
  // by now, and ends up as unmeasured too.
  return field == std::string::npos ? Unmeasured("no resident size in /proc")
                                    : LeadingInt(totals.substr(field + kField.size())) / kKiBPerMiB;
}

/** Of all its threads. */
double CpuSecondsOf(int pid) {
  clockid_t clock{};
  timespec time{};
  // Both calls return 0 on success, and the second needs the clock that the first finds.
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &time) != 0)
    return Unmeasured("no processor clock for the client");
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / std::nano::den;
}

// A share of one processor, so several busy threads can exceed 100. Using 0.02 s in a sleep that
// really took 1.0 s gives 2; the sleep is timed because it may overrun.
double IdlePercent(int pid) {
  return Median(3, [pid] {
    const double before = CpuSecondsOf(pid);
    const double seconds = WallSeconds([] { std::this_thread::sleep_for(1s); });
    return 100 * (CpuSecondsOf(pid) - before) / seconds;
  });
}

double MemoryInChatRoom() {
  const os::TemporaryDirectory site;
  os::WriteFile(site.path() + "room.vtx", kChatRoom);
  // Declared after the site's folder, and so destroyed before it: the server never outlives the
  // files that it serves.
  const Visit visit(site.path());
  if (const std::string unready = visit.Unready(); !unready.empty()) return Unmeasured(unready);
  os::Process client = visit.Start(visit.Client("/room.vtx"));
  const std::string failure = visit.LogsIn(client);
  return failure.empty() ? ResidentMiB(client.pid()) : Unmeasured(failure);
}

double IdleInPlaza() {
  const Visit visit;
  if (const std::string unready = visit.Unready(); !unready.empty()) return Unmeasured(unready);
  os::Process client = visit.Start(visit.Client("/plaza.vtx"));
  if (const std::string failure = visit.LogsIn(client); !failure.empty()) return Unmeasured(failure);
  // An empty view would cost next to nothing and pass the bound, so idleness counts only once
  // something is drawn.
  return visit.ShowsWorld() ? IdlePercent(client.pid()) : Unmeasured("the 3D view stayed empty");
}

const Registration kFirstWindow({"program/start", "time to first window, over an empty Qt window's",
                                 Bound::kAtMost, 5, "x", FirstWindowRatio});
const Registration kMemory({"program/memory", "resident memory, logged in, no 3D view", Bound::kAtMost, 60,
                            "MiB", MemoryInChatRoom});
const Registration kIdle({"3d/idle", "CPU while nothing moves, logged in to the demo, 3D view open",
                          Bound::kAtMost, 1, "%", IdleInPlaza});

}  // namespace
}  // namespace korvo::bench
