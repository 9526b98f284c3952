/*
 * Converts places and turns between the model's flat pose and the browser's types, and does the
 * rotation arithmetic for viewpoints. Turns are combined as quaternions: an axis and angle is
 * converted, multiplied and converted back, which is how the orientation of the user's own avatar
 * is found. The functions keep no state, and angles are in radians.
 */
#include "browser3d/vrml/pose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvo {
namespace {

constexpr float kHalfTurn = 3.1415F;
constexpr float kFullTurn = 6.283F;
constexpr double kLeastSine = 1e-8;
/** An axis that leans further belongs to something that lies on its side. */
constexpr float kMostLean = 0.2F;

}  // namespace

ScenePose ScenePose::From(const WorldPose& pose) {
  return {{pose.x, pose.y, pose.z}, {pose.axisX, pose.axisY, pose.axisZ, pose.angle}};
}

WorldPose ScenePose::ToWorldPose() const {
  return {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.angle};
}

Quaternion AxisAngleToQuaternion(double x, double y, double z, double angle) {
  const double sine = std::sin(angle / 2);
  return {x * sine, y * sine, z * sine, std::cos(angle / 2)};
}

Quaternion QuaternionMultiply(const Quaternion& a, const Quaternion& b) {
  return {.x = a.w * b.x + b.w * a.x + (a.y * b.z - a.z * b.y),
          .y = a.w * b.y + b.w * a.y + (a.z * b.x - a.x * b.z),
          .z = a.w * b.z + b.w * a.z + (a.x * b.y - a.y * b.x),
          .w = a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z)};
}

mv3d::Rotation QuaternionToAxisAngle(const Quaternion& q) {
  // Rounding can leave w slightly beyond 1, where acos would give NaN, hence the clamp.
  const double half = std::acos(std::clamp(q.w, -1.0, 1.0));
  const auto angle = static_cast<float>(2 * half);
  const double sine = std::sin(half);
  // Dividing by a sine this small would blow up the axis, so a fixed axis is returned.
  if (std::abs(sine) < kLeastSine) return {1, 0, 0, angle};
  return {static_cast<float>(q.x / sine), static_cast<float>(q.y / sine), static_cast<float>(q.z / sine),
          angle};
}

mv3d::Rotation ComputeOwnOrientation(const mv3d::Rotation& viewpoint) {
  mv3d::Rotation own = QuaternionToAxisAngle(
      QuaternionMultiply(AxisAngleToQuaternion(viewpoint.x, viewpoint.y, viewpoint.z, viewpoint.angle),
                         AxisAngleToQuaternion(0, 1, 0, std::numbers::pi)));
  // A viewpoint without any turn comes out as half a turn about y, 3.14159. That is above 3.1415,
  // so it becomes about -3.1414.
  if (own.angle > kHalfTurn) own.angle -= kFullTurn;
  if (own.x == 0 && own.y == 0 && own.z == 0) own.y = 1;
  return own;
}

ScenePose BeamViewOf(const ScenePose& target, float distance) {
  const mv3d::Rotation& turn = target.rotation;
  ScenePose view = target;
  // A turn about -y is the opposite turn about +y, so the sine changes sign and the cosine does
  // not. At a quarter turn and distance 2, x moves by 2 for axis y = 1 and by -2 for y = -1.
  view.position.x += (turn.y > 0 ? distance : -distance) * std::sin(turn.angle);
  view.position.z += distance * std::cos(turn.angle);
  if (std::abs(turn.x) > kMostLean || std::abs(turn.z) > kMostLean)
    view.rotation = {0, turn.y >= 0 ? 1.0F : -1.0F, 0, turn.angle};
  return view;
}

}  // namespace korvo
