/*
 * Times a piece of work on a chosen clock and reduces repeated runs to a median. The timing
 * switches callgrind's collection and the allocation counter on around the work, so the same call
 * serves a timed run and a counting run. A failed measurement travels as NaN, while its reason
 * waits in one string for the whole process.
 */
#include "bench/bench.h"

#include "bench/counted.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include <valgrind/callgrind.h>

namespace korvo::bench {
namespace {

std::string& Reason() {
  static std::string reason;
  return reason;
}

double SecondsOn(clockid_t source, const std::function<void()>& work) {
  timespec start{};
  timespec end{};
  clock_gettime(source, &start);
  CALLGRIND_TOGGLE_COLLECT;  // a counting run counts what is timed, and nothing else
  Measuring(true);
  work();
  Measuring(false);
  CALLGRIND_TOGGLE_COLLECT;
  clock_gettime(source, &end);
  return static_cast<double>(end.tv_sec - start.tv_sec) +
         static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e9;
}

}  // namespace

double Unmeasured(const std::string& reason) {
  Reason() = reason;
  return NAN;
}

const std::string& UnmeasuredReason() { return Reason(); }

double WallSeconds(const std::function<void()>& work) { return SecondsOn(CLOCK_MONOTONIC, work); }

double CpuSeconds(const std::function<void()>& work) { return SecondsOn(CLOCK_THREAD_CPUTIME_ID, work); }

double Median(int runs, const std::function<double()>& measure) {
  std::vector<double> results(runs);
  std::generate(results.begin(), results.end(), measure);
  if (std::any_of(results.begin(), results.end(), [](double result) { return std::isnan(result); }))
    return NAN;
  // NaN has to be ruled out before this, as it breaks the strict ordering that std::sort requires.
  std::sort(results.begin(), results.end());
  return results[results.size() / 2];
}

}  // namespace korvo::bench
