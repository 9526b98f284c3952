// The real client and server, watched from outside.

#include <cmath>
#include <ctime>
#include <thread>

#include "bench/bench.h"
#include "bench/virtual_display.h"
#include "platform/os/program.h"
#include "platform/os/strings.h"
#include "tests/support/eventually.h"
#include "tests/support/net/server_program.h"

namespace korvo::bench {
namespace {

using namespace std::chrono_literals;
using test::Eventually;

constexpr int kStarts = 7;
constexpr int kMiddleX = VirtualDisplay::kWidth / 2;
constexpr double kKiBPerMiB = 1024;

constexpr char kProfile[] = "[Public Info]\nuserName=Ada\n";
constexpr char kChatRoom[] = "server %HOST%\nport %PORT%\nscene room.vtx\nsname Room\nuseversionserver 0\n";

/** A server for the site, a display, and the home of a member who has a name already. */
class Visit {
 public:
  explicit Visit(const std::string& site = os::DataDirectory() + "demo") : server_(site) {
    os::WriteFile(home_.path() + "mvpro.ini", kProfile);
  }

  /** Why it cannot be used; empty once it can. */
  std::string Unready() const {
    if (!display_.ready()) return "no virtual display";
    return server_.port() == 0 ? "korvo-server did not start" : "";
  }

  os::Process Start(const std::vector<std::string>& command) const {
    return os::Process(command, {{"KORVO_HOME=" + home_.path(), "TMPDIR=" + temporary_.path(),
                                  "SDL_AUDIODRIVER=dummy", "http_proxy="},
                                 home_.path() + "output"});
  }

  std::vector<std::string> Client(const std::string& world) const {
    return {os::ProgramDirectory() + "korvo", server_.Url(world)};
  }

  /** From the program's start until it has painted a window, anywhere. */
  double SecondsToWindow(const std::vector<std::string>& command) const {
    constexpr auto kLongestStart = 20s;
    if (!Eventually([this] { return !display_.ShowsAnything(); }))
      return Unmeasured("the screen stayed painted after a program had ended");
    const auto start = std::chrono::steady_clock::now();
    os::Process program = Start(command);
    while (!display_.ShowsAnything()) {
      if (program.Status()) return Unmeasured(command.front() + Ended(program));
      if (std::chrono::steady_clock::now() - start > kLongestStart)
        return Unmeasured(command.front() + " showed no window");
      std::this_thread::sleep_for(200us);
    }
    const std::chrono::duration<double> time = std::chrono::steady_clock::now() - start;
    return time.count();
  }

  /** Waits until the white of the chat has replaced the loading picture, which takes the login. Empty if it
   *  has, or else why not. */
  std::string LogsIn(os::Process& client) const {
    constexpr int kChatX = 400, kChatY = 700;
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    Eventually([&] { return display_.ColourAt(kChatX, kChatY) == kWhite || client.Status(); });
    std::this_thread::sleep_for(500ms);
    if (client.Status()) return "the client" + Ended(client);
    return os::FileExists(home_.path() + "chatLog/public/Public.htm") ? "" : "the client did not log in";
  }

  /** How a program that should still be running has ended, with the last line that it wrote. */
  std::string Ended(os::Process& program) const {
    if (!program.started()) return " did not start";
    const std::string output = os::ReadFile(home_.path() + "output").value_or("");
    const std::vector<std::string_view> lines = SplitLines(output);
    return Format(" ended with status %d", *program.Status()) +
           (lines.empty() ? "" : ": " + std::string(lines.back()));
  }

  /** An empty view is all of one colour. */
  bool ShowsWorld() const {
    constexpr int kSkyY = 60, kGroundY = 460;
    return display_.ColourAt(kMiddleX, kSkyY) != display_.ColourAt(kMiddleX, kGroundY);
  }

 private:
  VirtualDisplay display_;
  test::ServerProgram server_;
  os::TemporaryDirectory home_;
  os::TemporaryDirectory temporary_;  // the programs are killed, and leave their own behind
};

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
  constexpr std::string_view kField = "\nRss:";
  const std::string totals = os::ReadFile(Format("/proc/%d/smaps_rollup", pid)).value_or("");
  const std::size_t field = totals.find(kField);
  return field == std::string::npos ? Unmeasured("no resident size in /proc")
                                    : LeadingInt(totals.substr(field + kField.size())) / kKiBPerMiB;
}

/** Of all its threads. */
double CpuSecondsOf(int pid) {
  clockid_t clock{};
  timespec time{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &time) != 0)
    return Unmeasured("no processor clock for the client");
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / std::nano::den;
}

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
