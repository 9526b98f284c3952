#pragma once

#include <functional>
#include <string>

namespace korvo::bench {

/** kBeside marks a figure that is shown beside the others for comparison, and has no target. */
enum class Bound { kAtMost, kAtLeast, kBelow, kBeside };

/** One speed figure. Each is measured in a process of its own, so it may start whatever it needs. */
struct Figure {
  std::string name;  // selects it on the command line, and orders the table: "net/position"
  std::string description;
  Bound bound;
  double target;
  std::string unit;                 // "x" for a ratio
  std::function<double()> measure;  // NaN when it could not be measured
};

/** Define one at namespace scope to add a figure. */
struct Registration {
  explicit Registration(Figure figure);
};

/** Gives up on the figure, saying why; returns the NaN for it. */
double Unmeasured(const std::string& reason);
/** What the last call of Unmeasured said; empty if there was none. */
const std::string& UnmeasuredReason();

/** Real time, whatever clock the code under measurement runs on. */
double WallSeconds(const std::function<void()>& work);

/** Processor time of the calling thread, in the kernel and out of it. Under callgrind, `work` is what is
 * counted. Calls must not nest. */
double CpuSeconds(const std::function<void()>& work);

/** NaN if any run is. */
double Median(int runs, const std::function<double()>& measure);

}  // namespace korvo::bench
