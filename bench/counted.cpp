/*
 * Counts what a workload costs by running this same program again under callgrind. The parent
 * starts the child for N units and for 2N, reads the totals back from files and divides the
 * difference by N. The child finds the workload by name, runs it and prints its allocations, which
 * the replaced global operator new has counted. Both totals cover just the stretches that the
 * timing functions bracket.
 */
#include "bench/counted.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <new>
#include <sstream>

#include "bench/bench.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/strings.h"

namespace korvo::bench {
namespace {

constexpr size_t kLargestProfile = 256 << 20;

// A static inside the function, because Workload objects at namespace scope elsewhere may register
// before this file's own globals are constructed.
std::map<std::string, std::function<std::string(int)>>& Workloads() {
  static std::map<std::string, std::function<std::string(int)>> workloads;
  return workloads;
}

std::string ThisProgram() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  // readlink writes no terminator, so the returned length has to bound the string. On failure it
  // returns -1, which gives an empty path.
  return length > 0 ? std::string(path, length) : std::string();
}

// RunCounted prints this in the child and CountRun searches for it in the parent, so both must use
// the same text.
constexpr std::string_view kAllocationsSaid = "allocations: ";

// What a counting run counted: the instructions from callgrind's profile, the allocations from its own word.
struct Totals {
  double instructions = NAN;
  double allocations = NAN;
};

// Allocations of the thread that measures, while it measures.
thread_local bool measuring = false;
// Plain rather than atomic, so only one thread may measure at a time.
uint64_t allocations = 0;

// Reads the number after the first line start that matches: "allocations: 42" gives 42. NaN means
// that no line had the label.
double Said(const std::string& text, std::string_view label) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(label)) return std::stod(line.substr(label.size()));
  }
  return NAN;
}

// One counting run of the workload under callgrind.
std::optional<Totals> CountRun(const std::string& workload, int length, std::string& failure) {
  const os::TemporaryDirectory directory;
  const std::string profile = directory.path() + "/profile";
  const std::string log = directory.path() + "/log";
  // Collection is off at the start, and the toggles in SecondsOn switch it on for the measured
  // work alone.
  os::Process run({"valgrind", "--tool=callgrind", "--collect-atstart=no", "--callgrind-out-file=" + profile,
                   ThisProgram(), "--count", workload, std::to_string(length)},
                  {.outputFile = log});
  if (!run.started()) {
    failure = "valgrind is not installed (the package list's bench line brings it)";
    return std::nullopt;
  }
  if (run.Wait() != 0) {
    const std::string said = os::ReadFile(log).value_or("");
    const auto lines = SplitLines(said);
    failure = "the counting run failed" + (lines.empty() ? std::string() : ": " + std::string(lines.back()));
    return std::nullopt;
  }
  const Totals totals{Said(os::ReadFile(profile, kLargestProfile).value_or(""), "summary: "),
                      Said(os::ReadFile(log).value_or(""), kAllocationsSaid)};
  if (std::isnan(totals.instructions) || std::isnan(totals.allocations)) {
    failure = "the counting run gave no totals";
    return std::nullopt;
  }
  return totals;
}

}  // namespace

Workload::Workload(std::string name, std::function<std::string(int)> run) {
  // emplace keeps the first of two workloads that share a name.
  Workloads().emplace(std::move(name), std::move(run));
}

void Measuring(bool on) { measuring = on; }

Counts CountPerUnit(const std::string& workload, int length) {
  Counts counts;
  const std::optional<Totals> once = CountRun(workload, length, counts.failure);
  if (!once) return counts;
  const std::optional<Totals> twice = CountRun(workload, 2 * length, counts.failure);
  if (!twice) return counts;
  // Fixed costs cancel here. If 1,000 units take 5,000,000 instructions and 2,000 take 9,000,000,
  // a unit costs 4,000, and the 1,000,000 of setup drops out.
  counts.instructions = (twice->instructions - once->instructions) / length;
  counts.allocations = (twice->allocations - once->allocations) / length;
  return counts;
}

double InstructionRatio(const std::string& over, const std::string& under, int length) {
  const Counts above = CountPerUnit(over, length);
  if (!above.failure.empty()) return Unmeasured(over + ": " + above.failure);
  const Counts below = CountPerUnit(under, length);
  if (!below.failure.empty()) return Unmeasured(under + ": " + below.failure);
  return above.instructions / below.instructions;
}

double InstructionsPerUnit(const std::string& workload, int length) {
  const Counts counts = CountPerUnit(workload, length);
  return counts.failure.empty() ? counts.instructions : Unmeasured(workload + ": " + counts.failure);
}

double AllocationsPerUnit(const std::string& workload, int length) {
  const Counts counts = CountPerUnit(workload, length);
  return counts.failure.empty() ? counts.allocations : Unmeasured(workload + ": " + counts.failure);
}

int RunCounted(const std::string& workload, int length) {
  const auto found = Workloads().find(workload);
  if (found == Workloads().end() || length <= 0) {
    std::fprintf(stderr, "korvo-bench: no workload '%s' of %d units\n", workload.c_str(), length);
    return EXIT_FAILURE;
  }
  const std::string failure = found->second(length);
  // Printed after a failed workload as well; CountRun checks the exit status first and does not
  // read the count then.
  std::printf("%s%llu\n", kAllocationsSaid.data(), static_cast<unsigned long long>(allocations));
  if (failure.empty()) return EXIT_SUCCESS;
  std::fprintf(stderr, "%s\n", failure.c_str());
  return EXIT_FAILURE;
}

}  // namespace korvo::bench

// Counts what the measured work allocates on the heap, which all goes through here; what is taken from malloc
// goes back to free.
void* operator new(std::size_t size) {
  // The default array and nothrow forms of new call this one, so they are counted too.
  if (korvo::bench::measuring) ++korvo::bench::allocations;
  // malloc may return null for zero bytes, which operator new must not do, so an empty request
  // takes one byte.
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
// These replace the global operators, so the blocks that they free did come from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop
