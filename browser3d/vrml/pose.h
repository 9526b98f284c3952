#pragma once

#include "platform/mv3d/value.h"
#include "session/world_pose.h"

namespace korvo {

/** A `WorldPose` in the browser's types. */
struct ScenePose {
  mv3d::Vec3 position;
  mv3d::Rotation rotation = {0, 1, 0, 0};

  static ScenePose From(const WorldPose& pose);
  WorldPose ToWorldPose() const;
  bool operator==(const ScenePose&) const = default;
};

struct Quaternion {
  double x, y, z, w;
};

Quaternion AxisAngleToQuaternion(double x, double y, double z, double angle);
Quaternion QuaternionMultiply(const Quaternion& a, const Quaternion& b);
/** The angle is from 0 to a full turn. No turn at all has the axis (1, 0, 0). */
mv3d::Rotation QuaternionToAxisAngle(const Quaternion& q);

/** How the avatar of a viewer is turned. A viewpoint looks along -z and an avatar faces +z, so that is half a
 *  turn further. The angle is within half a turn either way. */
mv3d::Rotation ComputeOwnOrientation(const mv3d::Rotation& viewpoint);

/** The upright viewpoint that looks at `target` from `distance` in front of it. */
ScenePose BeamViewOf(const ScenePose& target, float distance);

}  // namespace korvo
