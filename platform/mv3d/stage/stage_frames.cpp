/*
 * Keeps time for the stage and makes its frames. Wake and the runtime's next tick decide when
 * TimeToNextFrame wants a frame; Advance then loads, ticks the runtime, walks, refreshes and calls
 * the observers, in that order, so that a frame shows the events and steps of its own moment.
 * Refresh surveys the scene up to three times, since camera, sensors and scene depend on one
 * another.
 */
#include <utility>

#include "platform/mv3d/stage/stage.h"
#include "platform/mv3d/stage/survey.h"
#include "platform/os/clock.h"

namespace korvo::mv3d {
namespace {

constexpr int kSlowestInterval = 50;
constexpr double kLongestStep = 0.25;  // seconds of walking in one frame, however late it is
constexpr double kLongestSleep = 3600;
constexpr double kMillisecondsPerSecond = os::kTicksPerSecond;

}  // namespace

// Counted in ticks, so that setting the calendar disturbs no animation.
double Now() {
  static const std::int64_t kTicksAtEpoch = os::NowTicks() - os::NowUnixMilliseconds();
  const std::int64_t milliseconds =
      os::ManualClock::Current() ? os::NowUnixMilliseconds() : os::NowTicks() - kTicksAtEpoch;
  return static_cast<double>(milliseconds) / os::kTicksPerSecond;
}

void Stage::Wake() {
  // Calls the handler once only, however often Wake comes before the next Advance.
  if (!std::exchange(awake_, true) && wakeHandler_) wakeHandler_();
}

void Stage::EndUpdate() {
  // An EndUpdate without a BeginUpdate is ignored, and only the outermost one goes on.
  if (openUpdates_ == 0 || --openUpdates_ > 0) return;
  // TakeChanged uses up the mark that Refresh looks for, so it has to be set again.
  if (runtime_->TakeChanged()) runtime_->Invalidate();
}

int Stage::SetFrameInterval(int milliseconds) { return std::exchange(frameInterval_, milliseconds); }

std::optional<int> Stage::TimeToNextFrame() const {
  const bool walking = world_->viewer.walker().moving();
  if (!awake_ && !walking && nextTick_ == kNever) return std::nullopt;
  // A set interval of 0 counts as 1 and one of 200 as 50.
  const int interval = walking ? kFullRateInterval : std::clamp(frameInterval_, 1, kSlowestInterval);
  // If the clock has gone back, now replaces lastFrame_, so the wait never exceeds one interval.
  // With an interval of 50 and the last frame 20 ms ago, 30 ms remain.
  const double now = Now(), earliest = std::min(lastFrame_, now) + interval / kMillisecondsPerSecond;
  const double due = awake_ || walking ? earliest : std::max(earliest, nextTick_);
  return static_cast<int>(std::lround(std::clamp(due - now, 0.0, kLongestSleep) * kMillisecondsPerSecond));
}

void Stage::Advance() {
  const double now = Now(), elapsed = now - std::exchange(lastFrame_, now);
  if (elapsed > 0) frameRate_ = static_cast<float>(1 / elapsed);
  // Cleared before the work, or a Wake that the work itself causes would be lost.
  awake_ = false;

  loader_.Run();
  if (world_->replacement) {
    world_->content.roots = *std::exchange(world_->replacement, std::nullopt);
    runtime_->Regroup();
    runtime_->Invalidate();
  }
  nextTick_ = runtime_->Tick();
  // After standing still, elapsed covers the idle time too, and the first step would be a leap; it
  // counts as 15 ms instead.
  Walk(wasWalking_ ? static_cast<float>(std::clamp(elapsed, 0.0, kLongestStep))
                   : static_cast<float>(kFullRateInterval / kMillisecondsPerSecond));
  if (openUpdates_ == 0) Refresh();
  CallObservers();
}

void Stage::Walk(float seconds) {
  Viewer& viewer = world_->viewer;
  if (viewer.walker().moving()) {
    for (const NodePtr& collision : viewer.walker().Step(seconds, frame(), viewer.gait(), viewer.build())) {
      Inside(collision).Send("collideTime", runtime_->now());
    }
  }
  wasWalking_ = viewer.walker().moving();
}

void Stage::Refresh() {
  World& world = *world_;
  const auto camera = [&] { return world.viewer.CameraFor(view_); };
  if (!runtime_->TakeChanged() && camera() == world.frame.camera) return;

  // Where the viewpoint is comes out of a survey, and what a survey finds depends on where it is.
  world.frame = Survey(world.content.roots, world.added, camera());
  world.viewer.Follow(world.bindings.Top(Kind::kViewpoint), world.bindings.Top(Kind::kNavigationInfo),
                      world.frame);
  // Follow may have moved the camera, which makes the first survey out of date.
  if (camera() != world.frame.camera) world.frame = Survey(world.content.roots, world.added, camera());

  world.regionSensors.Update(world.frame);
  world.pointer.Refresh(world.frame);
  // What the sensors have moved, a display that follows the viewer for one, belongs in this very frame.
  if (runtime_->TakeChanged()) {
    world.frame = Survey(world.content.roots, world.added, camera());
    // The mark was just taken, and this asks for another frame in which the sensors meet the moved
    // scene.
    runtime_->Invalidate();
  }

  // Headlight, backdrop and fog come after the last survey, which would have overwritten them.
  world.frame.headlight = world.viewer.headlight();
  if (const NodePtr background = world.bindings.Top(Kind::kBackground)) {
    const Matrix* const shown = world.frame.PlaceOfBindable(background);
    AddBackdrop(world.frame, Inside(background),
                shown ? *shown
                      : world.backgroundWhereabouts.Find(world.content.roots, Inside(background),
                                                         world.frame.camera.pose));
  }
  if (const NodePtr fog = world.bindings.Top(Kind::kFog)) AddFog(world.frame, Inside(fog));
  ++frameNumber_;
  if (world.state == State::kShowing) ReportViewpoint();
}

void Stage::ReportViewpoint() {
  const Pose pose = frame().camera.pose;
  const int moves = std::exchange(reportedPose_, pose) == pose ? 0 : 1;
  // A move and owed reports are not added up: with 2 owed and a move, 2 go out.
  for (int reports = std::max(moves, std::exchange(world_->reportsOwed, 0)); reports > 0; --reports) {
    Tell(BrowserObserver::kViewpoint, [pose](BrowserObserver& to) {
      to.OnViewpointChanged(pose.position, pose.orientation.ToRotation());
    });
  }
}

}  // namespace korvo::mv3d
