/*
 * Runs the speed figures whose names begin with the argument, each in a forked process, and turns
 * the number of targets met into the exit status. Registration objects fill one map; Run walks it,
 * MeasureApart brings a figure's value or its reason back through a pipe, and Report prints and
 * judges it. The --count and --trace modes go past the map and run one workload or one trace
 * directly.
 */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "bench/bench.h"
#include "bench/counted.h"
#include "bench/trace.h"
#include "platform/os/descriptor.h"
#include "platform/os/program.h"
#include "platform/os/socket.h"
#include "platform/os/strings.h"

namespace korvo::bench {
namespace {

constexpr const char* kUsage =
    "Usage: korvo-bench [NAME]\n"
    "       korvo-bench --count WORKLOAD LENGTH   (run by the counting figures, under callgrind)\n"
    "       korvo-bench --trace SEED STEPS        (writes the network library's events over random steps)\n"
    "Measures each speed figure, or those whose name begins with NAME, and prints it beside its target;\n"
    "those marked (beside) are shown for comparison and have none. The status is 0 only if every target is "
    "met.\n";
constexpr int kPatienceMilliseconds = 60'000;
constexpr int kWrongUsage = 2;
// Bounds the message at 8 + 400 bytes, small enough for a pipe to take in one piece, so one write
// and one read carry it whole.
constexpr std::size_t kLongestReason = 400;

// A static within the function, since Registration objects of other source files may be
// constructed before this file's own globals. The map's order is also the order of printing.
std::map<std::string, Figure>& Figures() {
  static std::map<std::string, Figure> figures;
  return figures;
}

struct Outcome {
  double value = NAN;
  std::string failure;  // why there is no value
};

/** What the figure's process said, as its value and the reason for a NaN. */
std::string Message(double value) {
  // The raw bytes of the double will do, as both ends of the pipe are the same program.
  std::string message(reinterpret_cast<const char*>(&value), sizeof value);
  if (std::isnan(value)) {
    const std::string& reason = UnmeasuredReason();
    message += reason.empty() ? "it gave no reason" : reason.substr(0, kLongestReason);
  }
  return message;
}

std::string Ending(int status) {
  if (WIFSIGNALED(status)) return Format("it was ended by signal %d", WTERMSIG(status));
  return Format("it ended with status %d before giving a figure", WEXITSTATUS(status));
}

// Measures in a child, so that a crash, a hang or state left in the library costs this figure
// alone. The stop event ends the wait early.
Outcome MeasureApart(const Figure& figure, int stopEvent) {
  int ends[2];
  // Closed on exec, or the programs that a figure starts would hold it open after the figure's end.
  if (pipe2(ends, O_CLOEXEC) != 0) return {NAN, "no pipe to its process"};
  const os::Descriptor reader(ends[0]);
  os::Descriptor writer(ends[1]);
  // Lines still buffered would be copied into the child, and a flush there would print them a
  // second time.
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    // A process group of its own lets kill(-child) reach the programs that the figure starts too.
    setpgid(0, 0);
    std::signal(SIGTERM, SIG_DFL);
    const std::string message = Message(figure.measure());
    const bool told =
        write(writer.get(), message.data(), message.size()) == static_cast<ssize_t>(message.size());
    // Leaves without running exit handlers or static destructors, which belong to the parent's
    // copy of the program.
    std::_Exit(told ? EXIT_SUCCESS : EXIT_FAILURE);
  }
  if (child < 0) return {NAN, "no process to measure it in"};
  // While the parent held a write end, a child that died silently would never bring end of file to
  // the reader.
  writer.Close();

  os::Watch watches[] = {{reader.get()}, {stopEvent}};
  os::WaitFor(watches, kPatienceMilliseconds);
  if (!watches[0].ready) {
    kill(-child, SIGTERM);
    waitpid(child, nullptr, 0);
    return {NAN, os::StopRequested() ? "stopped"
                                     : Format("it gave no figure within %d s", kPatienceMilliseconds / 1000)};
  }
  char message[sizeof(double) + kLongestReason];
  const ssize_t length = read(reader.get(), message, sizeof message);
  int status = 0;
  waitpid(child, &status, 0);
  // End of file gives 0 and a failed read -1; the cast keeps the comparison signed, so that -1
  // counts as too short.
  if (length < static_cast<ssize_t>(sizeof(double))) {
    kill(-child, SIGTERM);  // whatever it left running
    return {NAN, Ending(status)};
  }
  // What follows the first 8 bytes is the reason, empty when the child sent a number.
  Outcome outcome{.failure = std::string(message + sizeof(double), length - sizeof(double))};
  std::memcpy(&outcome.value, message, sizeof(double));
  return outcome;
}

const char* Relation(Bound bound) {
  switch (bound) {
    case Bound::kAtMost: return "<=";
    case Bound::kAtLeast: return ">=";
    case Bound::kBelow: return "<";
    case Bound::kBeside: break;
  }
  return "";
}

// Any comparison with NaN is false, so a figure without a value never meets its target.
bool Met(Bound bound, double value, double target) {
  if (bound == Bound::kAtLeast) return value >= target;
  return bound == Bound::kBelow ? value < target : value <= target;
}

bool Report(const Figure& figure, const Outcome& outcome) {
  const double value = outcome.value;
  const bool met = Met(figure.bound, value, figure.target);
  const std::string unmeasured = "NOT MEASURED: " + outcome.failure;
  std::string verdict = std::isnan(value) ? unmeasured : met ? "met" : "MISSED";
  std::string target = Format("(%s %g)", Relation(figure.bound), figure.target);
  if (figure.bound == Bound::kBeside) {
    target = "(beside)";
    verdict = std::isnan(value) ? unmeasured : "";
  }
  std::printf("%-33s %-87s %7.2f %-4s %-10s %s\n", figure.name.c_str(), figure.description.c_str(), value,
              figure.unit.c_str(), target.c_str(), verdict.c_str());
  return met;
}

int Run(const std::string& prefix) {
  const int stopEvent = os::CatchStopSignals();
  int wanted = 0;
  int besides = 0;  // shown for comparison, with no target
  int met = 0;
  for (const auto& [name, figure] : Figures()) {
    if (!name.starts_with(prefix)) continue;
    ++wanted;
    const bool beside = figure.bound == Bound::kBeside;
    // After a stop the remaining figures are not measured but still count as wanted, so the status
    // becomes a failure.
    if (!os::StopRequested() && Report(figure, MeasureApart(figure, stopEvent)) && !beside) ++met;
    if (beside) ++besides;
  }
  if (wanted == 0) {
    std::fprintf(stderr, "korvo-bench: no figure is called '%s'; see --help\n", prefix.c_str());
    return kWrongUsage;
  }
  // With 12 figures wanted, 5 of them beside, the count is out of 7.
  std::printf("%d of %d targets met\n", met, wanted - besides);
  return met == wanted - besides ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

Registration::Registration(Figure figure) {
  const std::string name = figure.name;
  // A second figure of the same name is dropped, as emplace keeps the first.
  Figures().emplace(name, std::move(figure));
}

}  // namespace korvo::bench

int main(int argc, char** argv) {
  const std::string argument = argc > 1 ? argv[1] : "";
  if (argument == "--count" && argc == 4) {
    // A length that does not parse becomes 0.
    return korvo::bench::RunCounted(argv[2], static_cast<int>(korvo::ParseInt(argv[3]).value_or(0)));
  }
  if (argument == "--trace" && argc == 4) {
    return korvo::bench::RunTrace(static_cast<unsigned>(korvo::ParseInt(argv[2]).value_or(0)),
                                  static_cast<int>(korvo::ParseInt(argv[3]).value_or(0)));
  }
  if (argc > 2) {
    std::fputs("korvo-bench: too many arguments; see --help\n", stderr);
    return korvo::bench::kWrongUsage;
  }
  if (argument == "--help") {
    std::fputs(korvo::bench::kUsage, stdout);
  } else if (argument == "--version") {
    std::printf("korvo-bench %s\n", korvo::os::ProgramVersion());
  } else {
    return korvo::bench::Run(argument);
  }
  return EXIT_SUCCESS;
}
