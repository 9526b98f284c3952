// User-space instructions and allocations of a workload, counted by callgrind in a run of this program.
#pragma once

#include <functional>
#include <string>

namespace korvo::bench {

/** What a counted workload did within CpuSeconds, per unit of its work: a datagram, a round trip. */
struct Counts {
  double instructions = 0;
  double allocations = 0;  // of operator new, within CpuSeconds
  std::string failure;     // why there are no counts
};

/** A workload that can be counted: it does `length` units of work, and all that it measures goes through
 *  CpuSeconds. Its result is empty, or says why it failed. */
struct Workload {
  Workload(std::string name, std::function<std::string(int length)> run);
};

/** Counts the named workload per unit, from a run of `length` units and one of twice as many, so that its
 *  setup and its first, cold units fall out of the difference. */
Counts CountPerUnit(const std::string& workload, int length);

/** The ratio of two workloads' instructions per unit; NaN with the reason if either cannot be counted. */
double InstructionRatio(const std::string& over, const std::string& under, int length);

/** Instructions per unit of a workload; NaN with the reason if it cannot be counted. */
double InstructionsPerUnit(const std::string& workload, int length);

/** Allocations per unit of a workload; NaN with the reason if it cannot be counted. */
double AllocationsPerUnit(const std::string& workload, int length);

/** Runs a workload for a counting run, as `korvo-bench --count NAME LENGTH` asks; returns the exit status.
 */
int RunCounted(const std::string& workload, int length);

/** Whether the calling thread's allocations count from now on. */
void Measuring(bool on);

}  // namespace korvo::bench
