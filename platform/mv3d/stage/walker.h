#pragma once

#include "platform/mv3d/browser.h"
#include "platform/mv3d/stage/frame.h"

namespace korvo::mv3d {

enum class Gait { kWalk, kFly, kExamine, kNone };

/** The viewer's build and pace, from the bound NavigationInfo. */
struct Build {
  float radius = 0.25f, eyeHeight = 1.6f, stepHeight = 0.75f;
  float speed = 1;
};

/** Moves the viewer: smoothly, on the ground, up steps and along walls. */
class Walker {
 public:
  const Pose& pose() const { return pose_; }
  float speed() const { return Length(velocity_); }
  /** Whether Step has anything to do. */
  bool moving() const { return wish_ != Motion{} || velocity_ != Vec3{} || turning_ != Vec2{} || settling_; }

  void Wish(const Motion& motion) { wish_ = motion; }
  /** A shove forwards that dies away after about that many steps. */
  void Push(float steps);
  /** The viewer then hangs there until they move. */
  void JumpTo(const Pose& pose);
  /** Takes the viewer along with what they stand on. */
  void Carry(const Matrix& by);

  /** Returns the Collision nodes that were run into. */
  MFNode Step(float seconds, const Frame& frame, Gait gait, const Build& build);

 private:
  void Accelerate(float seconds, Gait gait, const Build& build);
  void Turn(float seconds);
  void Orbit(float seconds, const Frame& frame);
  MFNode Slide(Vec3 way, const Frame& frame, Gait gait, const Build& build);
  void FollowGround(float seconds, const Frame& frame, const Build& build);

  Pose pose_{{0, 0, 10}, {}};
  Motion wish_;
  Vec3 velocity_;  // right, up and backwards
  Vec2 turning_;   // left and up
  float falling_ = 0;
  bool settling_ = false;
};

}  // namespace korvo::mv3d
