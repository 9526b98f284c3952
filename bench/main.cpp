#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "bench/bench.h"
#include "platform/os/descriptor.h"
#include "platform/os/program.h"
#include "platform/os/socket.h"

namespace korvo::bench {
namespace {

constexpr const char* kUsage =
    "Usage: korvo-bench [NAME]\n"
    "Measures each speed figure, or those whose name begins with NAME, and prints it beside its target.\n"
    "The status is 0 only if every target is met.\n";
constexpr int kPatienceMilliseconds = 60'000;
constexpr int kWrongUsage = 2;

std::map<std::string, Figure>& Figures() {
  static std::map<std::string, Figure> figures;
  return figures;
}

double MeasureApart(const Figure& figure, int stopEvent) {
  int ends[2];
  if (pipe(ends) != 0) return NAN;
  const os::Descriptor reader(ends[0]);
  os::Descriptor writer(ends[1]);
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    std::signal(SIGTERM, SIG_DFL);
    const double value = figure.measure();
    std::exit(write(writer.get(), &value, sizeof value) == sizeof value ? EXIT_SUCCESS : EXIT_FAILURE);
  }
  if (child < 0) return NAN;
  writer.Close();

  double value = NAN;
  os::Watch watches[] = {{reader.get()}, {stopEvent}};
  os::WaitFor(watches, kPatienceMilliseconds);
  if (!watches[0].ready || read(reader.get(), &value, sizeof value) != sizeof value) kill(-child, SIGTERM);
  waitpid(child, nullptr, 0);
  return value;
}

bool Report(const Figure& figure, double value) {
  const bool atMost = figure.bound == Bound::kAtMost;
  const bool met = atMost ? value <= figure.target : value >= figure.target;
  const char* miss = std::isnan(value) ? "NOT MEASURED" : "MISSED";
  std::printf("%-18s %-70s %7.2f %-4s (%s %g)  %s\n", figure.name.c_str(), figure.description.c_str(), value,
              figure.unit.c_str(), atMost ? "<=" : ">=", figure.target, met ? "met" : miss);
  return met;
}

int Run(const std::string& prefix) {
  const int stopEvent = os::CatchStopSignals();
  int wanted = 0;
  int met = 0;
  for (const auto& [name, figure] : Figures()) {
    if (!name.starts_with(prefix)) continue;
    ++wanted;
    if (!os::StopRequested() && Report(figure, MeasureApart(figure, stopEvent))) ++met;
  }
  if (wanted == 0) {
    std::fprintf(stderr, "korvo-bench: no figure is called '%s'; see --help\n", prefix.c_str());
    return kWrongUsage;
  }
  std::printf("%d of %d targets met\n", met, wanted);
  return met == wanted ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

Registration::Registration(Figure figure) {
  const std::string name = figure.name;
  Figures().emplace(name, std::move(figure));
}

}  // namespace korvo::bench

int main(int argc, char** argv) {
  const std::string argument = argc > 1 ? argv[1] : "";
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
