/*
 * Runs programs against a server, display and home folder of their own, and judges them by what
 * shows from outside: pixels, the chat's log file and the exit status. Unready() has to be asked
 * before anything is started. Start() sends a program's output to a file in the home folder, from
 * which Ended() later takes the last line to explain a failure.
 */
#include "bench/visit.h"

#include <chrono>
#include <thread>

#include "bench/bench.h"
#include "platform/os/program.h"
#include "platform/os/strings.h"
#include "tests/support/eventually.h"

namespace korvo::bench {
namespace {

using namespace std::chrono_literals;
using test::Eventually;

constexpr int kMiddleX = VirtualDisplay::kWidth / 2;
constexpr char kProfile[] = "[Public Info]\nuserName=Ada\n";

}  // namespace

Visit::Visit(const std::string& site) : server_(site) { os::WriteFile(home_.path() + "mvpro.ini", kProfile); }

std::string Visit::Unready() const {
  if (!display_.ready()) return "no virtual display";
  return server_.port() == 0 ? "korvo-server did not start" : "";
}

os::Process Visit::Start(const std::vector<std::string>& command) const {
  return os::Process(command, {{"KORVO_HOME=" + home_.path(), "TMPDIR=" + temporary_.path(),
                                "SDL_AUDIODRIVER=dummy", "http_proxy="},
                               home_.path() + "output"});
}

std::vector<std::string> Visit::Client(const std::string& world) const {
  return {os::ProgramDirectory() + "korvo", server_.Url(world)};
}

double Visit::SecondsToWindow(const std::vector<std::string>& command) const {
  constexpr auto kLongestStart = 20s;
  // A window left from the program before would end the timing at once, with a figure near zero.
  if (!Eventually([this] { return !display_.ShowsAnything(); }))
    return Unmeasured("the screen stayed painted after a program had ended");
  const auto start = std::chrono::steady_clock::now();
  os::Process program = Start(command);
  while (!display_.ShowsAnything()) {
    // Status() holds a value only once the program has ended, so a crash is reported at once and
    // not after the twenty seconds.
    if (program.Status()) return Unmeasured(command.front() + Ended(program));
    if (std::chrono::steady_clock::now() - start > kLongestStart)
      return Unmeasured(command.front() + " showed no window");
    // The pause bounds the error of the timing to a fraction of a millisecond, without keeping a
    // processor busy.
    std::this_thread::sleep_for(200us);
  }
  const std::chrono::duration<double> time = std::chrono::steady_clock::now() - start;
  return time.count();
}

bool Visit::ShowsChat() const {
  constexpr int kChatX = 400, kChatY = 700;
  constexpr std::uint32_t kWhite = 0xFFFFFF;
  return display_.ColourAt(kChatX, kChatY) == kWhite;
}

std::string Visit::LogsIn(os::Process& client) const {
  // The result is not needed: the wait also stops when the client ends, and the checks below tell
  // the cases apart.
  Eventually([&] { return ShowsChat() || client.Status(); });
  // Leaves time for the log to be begun, or for a failing client to end, before either is checked.
  std::this_thread::sleep_for(500ms);
  if (client.Status()) return "the client" + Ended(client);
  return HasLogged() ? "" : "the client did not log in";
}

bool Visit::HasLogged() const { return os::FileExists(home_.path() + "chatLog/public/Public.htm"); }

// Reads the status without testing it, so call this only for a program that has ended or never
// started. The text begins with a space because callers put the program's name before it, as in
// "the client ended with status 1".
std::string Visit::Ended(os::Process& program) const {
  if (!program.started()) return " did not start";
  const std::string output = os::ReadFile(home_.path() + "output").value_or("");
  const std::vector<std::string_view> lines = SplitLines(output);
  return Format(" ended with status %d", *program.Status()) +
         (lines.empty() ? "" : ": " + std::string(lines.back()));
}

bool Visit::ShowsWorld() const {
  // Two points on the middle column, one high and one low, which differ once sky and ground are
  // drawn.
  constexpr int kSkyY = 60, kGroundY = 460;
  return display_.ColourAt(kMiddleX, kSkyY) != display_.ColourAt(kMiddleX, kGroundY);
}

}  // namespace korvo::bench
