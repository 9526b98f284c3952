/*
 * Compares the camera of a frame with the placed region sensors and sends events for those
 * entered, left or still active. Update first gathers the sensors that sense now, then sends the
 * exits, then the entries and poses; active_ carries the result to the next frame.
 */
#include "platform/mv3d/stage/region_sensors.h"

#include <unordered_set>

#include "platform/mv3d/scene/runtime.h"

namespace korvo::mv3d {
namespace {

bool Senses(const SceneNode& sensor, const Matrix& place, const Camera& camera) {
  const Vec3 center = sensor.Get<Vec3>("center"), half = sensor.Get<Vec3>("size") * 0.5f;
  if (sensor.kind() == Kind::kVisibilitySensor)
    return half != Vec3{} && camera.Sees(Sphere{center, Length(half)}.Through(place));
  const Vec3 offset = place.Inverse().Point(camera.pose.position) - center;
  // The comparisons are strict, so a box with a zero side is never entered.
  return std::abs(offset.x) < half.x && std::abs(offset.y) < half.y && std::abs(offset.z) < half.z;
}

void SetActive(SceneNode& sensor, bool active) {
  sensor.Send("isActive", active);
  sensor.Send(active ? "enterTime" : "exitTime", sensor.runtime().now());
}

void ReportPose(SceneNode& sensor, const Matrix& place, const Pose& pose, bool entering) {
  const Vec3 position = place.Inverse().Point(pose.position);
  const Rotation orientation = (place.Orientation().Inverse() * pose.orientation).ToRotation();
  // On entry the position goes out even if it equals the one last sent.
  if (entering || position != sensor.Get<Vec3>("position_changed")) sensor.Send("position_changed", position);
  if (entering || orientation != sensor.Get<Rotation>("orientation_changed"))
    sensor.Send("orientation_changed", orientation);
}

}  // namespace

void RegionSensors::Update(const Frame& frame) {
  std::vector<const Placed*> sensing;
  std::unordered_set<NodePtr> counted;
  for (const Placed& sensor : frame.regionSensors) {
    // A node placed several times counts once, with the first place that senses.
    if (Senses(Inside(sensor.node), sensor.place, frame.camera) && counted.insert(sensor.node).second)
      sensing.push_back(&sensor);
  }
  for (const NodePtr& sensor : active_) {
    if (!counted.contains(sensor)) SetActive(Inside(sensor), false);
  }
  active_.clear();
  for (const Placed* placed : sensing) {
    SceneNode& sensor = Inside(active_.emplace_back(placed->node));
    // Read before SetActive, which would hide that this is an entry.
    const bool entering = !sensor.Get<bool>("isActive");
    if (entering) SetActive(sensor, true);
    if (sensor.kind() == Kind::kProximitySensor)
      ReportPose(sensor, placed->place, frame.camera.pose, entering);
  }
}

}  // namespace korvo::mv3d
