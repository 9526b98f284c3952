#pragma once

#include "platform/mv3d/stage/frame.h"

namespace korvo::mv3d {

/** One drag of a PlaneSensor, CylinderSensor or SphereSensor. Points and rays are in world coordinates. */
class Drag {
 public:
  Drag(NodePtr sensor, const Matrix& place, Vec3 grip, const Ray& ray);

  void Move(const Ray& ray);
  void End();

 private:
  void MoveOnPlane(const Ray& ray);
  void MoveOnCylinder(const Ray& ray);
  void MoveOnSphere(const Ray& ray);
  void Report(Vec3 trackPoint, std::string_view field, const Value& value, const Value& offset);

  NodePtr node_;
  SceneNode& sensor_;
  Matrix toLocal_;  // as it was at the start, for the sensor often moves what it is in
  Vec3 grip_;
  bool asDisk_ = false;
  std::optional<Value> nextOffset_;
};

}  // namespace korvo::mv3d
