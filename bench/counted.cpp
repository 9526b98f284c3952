#include "bench/counted.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <sstream>

#include "bench/bench.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/strings.h"

namespace korvo::bench {
namespace {

constexpr size_t kLargestProfile = 256 << 20;

std::map<std::string, std::function<std::string(int)>>& Workloads() {
  static std::map<std::string, std::function<std::string(int)>> workloads;
  return workloads;
}

bool& CountingFlag() {
  static bool counting = false;
  return counting;
}

std::string ThisProgram() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  return length > 0 ? std::string(path, length) : std::string();
}

bool IsAllocation(std::string_view function) {
  return function == "malloc" || function == "calloc" || function == "realloc" || function == "aligned_alloc";
}

// The totals of a callgrind profile: its instructions, and the calls of the allocator that it saw.
struct Totals {
  double instructions = NAN;
  double allocations = 0;
};

// Callgrind names a function once as "(id) name" and then by "(id)" alone.
std::string_view FunctionName(std::string_view reference, std::map<std::string, std::string>& names) {
  const size_t close = reference.find(')');
  if (!reference.starts_with('(') || close == std::string_view::npos) return reference;
  const std::string id(reference.substr(0, close + 1));
  if (close + 1 < reference.size()) names[id] = std::string(reference.substr(close + 2));
  return names[id];
}

Totals ReadProfile(const std::string& text) {
  Totals totals;
  std::map<std::string, std::string> names;
  bool callsAllocation = false;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::string_view view(line);
    if (view.starts_with("cfn=")) {
      callsAllocation = IsAllocation(FunctionName(view.substr(4), names));
    } else if (view.starts_with("fn=")) {
      FunctionName(view.substr(3), names);
    } else if (view.starts_with("calls=")) {
      if (callsAllocation) totals.allocations += std::stod(line.substr(6));
    } else if (view.starts_with("summary:") || view.starts_with("totals:")) {
      totals.instructions = std::stod(line.substr(line.find(':') + 1));
    }
  }
  return totals;
}

// One counting run of the workload under callgrind.
std::optional<Totals> CountRun(const std::string& workload, int length, std::string& failure) {
  const os::TemporaryDirectory directory;
  const std::string profile = directory.path() + "/profile";
  const std::string log = directory.path() + "/log";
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
  const Totals totals = ReadProfile(os::ReadFile(profile, kLargestProfile).value_or(""));
  if (std::isnan(totals.instructions)) {
    failure = "callgrind wrote no totals";
    return std::nullopt;
  }
  return totals;
}

}  // namespace

Workload::Workload(std::string name, std::function<std::string(int)> run) {
  Workloads().emplace(std::move(name), std::move(run));
}

bool Counting() { return CountingFlag(); }

Counts CountPerUnit(const std::string& workload, int length) {
  Counts counts;
  const std::optional<Totals> once = CountRun(workload, length, counts.failure);
  if (!once) return counts;
  const std::optional<Totals> twice = CountRun(workload, 2 * length, counts.failure);
  if (!twice) return counts;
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
  CountingFlag() = true;
  const std::string failure = found->second(length);
  if (failure.empty()) return EXIT_SUCCESS;
  std::fprintf(stderr, "%s\n", failure.c_str());
  return EXIT_FAILURE;
}

}  // namespace korvo::bench
