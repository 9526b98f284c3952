#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/mv3d/nodes/behaviours.h"
#include "platform/mv3d/scene/runtime.h"

namespace korvo::mv3d {
namespace {

/** A standard TimeSensor, with one addition: setting startTime and stopTime to the same time, in either
 * order, restarts one that runs or waits to. Avatars are kept gliding that way. The restart is never put off,
 * for in a crowd their starts are staggered by more than the time to the next restart, and they would stand
 * still. */
class TimeSensor final : public Behaviour {
 public:
  using Behaviour::Behaviour;

  void Start() override {
    node_.runtime().TickFromNowOn(node_);
    Arm();
  }

  bool Intercept(int field, const Value& value) override {
    if (!active_) {
      if (node_.Is(field, "startTime")) putOff_ = armed_;
      return false;
    }
    if (node_.Is(field, "startTime")) {
      refusedStart_ = std::get<double>(value);
      if (refusedStart_ == Time("stopTime")) Restart();
      return true;
    }
    if (node_.Is(field, "stopTime")) {
      if (std::get<double>(value) != refusedStart_) return std::get<double>(value) <= Time("startTime");
      node_.Send("stopTime", value);
      Restart();
      return true;
    }
    return node_.Is(field, "cycleInterval");
  }

  void Changed(int field) override {
    if (active_ && node_.Is(field, "loop")) lastCycle_ = std::max(cycle_, 0.0);
    if (!active_) Arm();
    if (armed_ && putOff_ && Time("startTime") == Time("stopTime")) BeginAtOnce();
    node_.runtime().Wake();
  }

  double Tick(double now) override {
    if (!active_ && !armed_) return kNever;
    if (!node_.Get<bool>("enabled")) {
      armed_ = false;
      SetActive(false);
    } else if (now < start_) {
      SetActive(false);
      return start_;
    } else {
      Run(now);
    }
    return active_ || armed_ ? now : kNever;
  }

 private:
  double Time(std::string_view field) const { return node_.Get<double>(field); }

  double StopTime() const { return Time("stopTime") > Time("startTime") ? Time("stopTime") : kNever; }

  double EndOfLastCycle() const {
    return node_.Get<bool>("loop") ? kNever : start_ + (lastCycle_ + 1) * Time("cycleInterval");
  }

  // A run that is still to end is owed its last fraction, however late the next frame comes.
  void Arm() {
    start_ = Time("startTime");
    lastCycle_ = 0;
    armed_ = Time("cycleInterval") > 0 && std::min(StopTime(), EndOfLastCycle()) > node_.runtime().now();
  }

  void Restart() {
    node_.Send("startTime", *std::exchange(refusedStart_, std::nullopt));
    BeginAtOnce();
  }

  void BeginAtOnce() {
    start_ = std::min(Time("startTime"), node_.runtime().now());
    cycle_ = -1;
    lastCycle_ = 0;
    armed_ = true;
    node_.runtime().Wake();
  }

  void SetActive(bool active) {
    if (std::exchange(active_, active) == active) return;
    refusedStart_.reset();
    cycle_ = -1;
    node_.Send("isActive", active);
  }

  void Run(double now) {
    armed_ = putOff_ = false;
    const double start = start_, stop = StopTime(), interval = Time("cycleInterval");
    const double cycles = (std::min(now, stop) - start) / interval;
    const bool completed = std::min(now, stop) >= EndOfLastCycle();
    const double cycle = completed ? lastCycle_ : std::max(0.0, std::ceil(cycles) - 1);

    SetActive(true);
    if (std::exchange(cycle_, cycle) != cycle) node_.Send("cycleTime", start + cycle * interval);
    node_.Send("fraction_changed",
               completed ? 1.f : static_cast<float>(std::clamp(cycles - cycle, 0.0, 1.0)));
    node_.Send("time", now);
    if (!armed_ && (completed || now >= stop)) SetActive(false);
  }

  double start_ = 0;
  bool armed_ = false;
  bool putOff_ = false;  // its startTime was set again while it waited
  bool active_ = false;
  double cycle_ = -1;
  double lastCycle_ = 0;  // the one that runs to its end when the loop is switched off
  std::optional<double> refusedStart_;
};

}  // namespace

std::unique_ptr<Behaviour> MakeTimeSensor(SceneNode& node) { return std::make_unique<TimeSensor>(node); }

}  // namespace korvo::mv3d
