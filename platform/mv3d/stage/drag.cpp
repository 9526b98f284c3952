/*
 * Turns pointer rays into the output events of one dragged sensor. The constructor fixes the
 * sensor's local space and the grip point; each Move takes its ray into that space and meets it
 * with a plane, cylinder or sphere through the grip. Report sends the result and remembers it, and
 * End stores the last one as the offset from which the next drag goes on.
 */
#include "platform/mv3d/stage/drag.h"

namespace korvo::mv3d {
namespace {

/** A range whose ends are the wrong way round does not limit. */
float Limited(float value, float low, float high) {
  return low <= high ? std::clamp(value, low, high) : value;
}

std::optional<Vec3> MeetPlane(const Ray& ray, Vec3 point, Vec3 normal) {
  const float distance = Dot(point - ray.origin, normal) / Dot(ray.direction, normal);
  // A ray parallel to the plane divides by zero, and the infinity or NaN that results fails this
  // test, as does a plane behind the ray.
  return distance >= 0 && distance < kInfinity ? std::optional(ray.At(distance)) : std::nullopt;
}

/** How far along the ray a sphere about the origin is met, or most nearly so. */
float DistanceToSphere(const Ray& ray, float radius) {
  const float scale = Dot(ray.direction, ray.direction), nearest = -Dot(ray.origin, ray.direction) / scale;
  const Vec3 passing = ray.At(nearest);
  // A ray that misses gets a half chord of 0, which leaves the point of nearest approach. For
  // radius 2 and a unit ray aimed at the centre from 5 away, nearest is 5, halfChord 2 and the
  // result 3.
  const float halfChord = std::sqrt(std::max(0.f, radius * radius - Dot(passing, passing)) / scale);
  // From inside the sphere the near crossing lies behind the ray, so the far one is taken.
  return nearest >= halfChord ? nearest - halfChord : nearest + halfChord;
}

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

Drag::Drag(NodePtr sensor, const Matrix& place, Vec3 grip, const Ray& ray)
    : node_(std::move(sensor)),
      sensor_(Inside(node_)),
      toLocal_(place.Inverse()),
      grip_(toLocal_.Point(grip)) {
  if (sensor_.kind() == Kind::kCylinderSensor) {
    // True when the ray runs within diskAngle of the y axis, either way along it. Decided once, so
    // a drag cannot change its manner halfway.
    asDisk_ =
        std::abs(Normalized(toLocal_.Direction(ray.direction)).y) > std::cos(sensor_.Get<float>("diskAngle"));
  }
}

void Drag::Move(const Ray& ray) {
  if (!sensor_.Get<bool>("enabled")) return;
  const Ray local = ray.Through(toLocal_);
  if (sensor_.kind() == Kind::kPlaneSensor) MoveOnPlane(local);
  if (sensor_.kind() == Kind::kCylinderSensor) MoveOnCylinder(local);
  if (sensor_.kind() == Kind::kSphereSensor) MoveOnSphere(local);
}

void Drag::End() {
  if (nextOffset_ && sensor_.Get<bool>("autoOffset")) sensor_.Send("offset", *nextOffset_);
}

void Drag::MoveOnPlane(const Ray& ray) {
  const std::optional<Vec3> point = MeetPlane(ray, grip_, {0, 0, 1});
  if (!point) return;
  const Vec2 low = sensor_.Get<Vec2>("minPosition"), high = sensor_.Get<Vec2>("maxPosition");
  const Vec3 offset = sensor_.Get<Vec3>("offset"), moved = *point - grip_ + offset;
  const Vec3 translation{Limited(moved.x, low.x, high.x), Limited(moved.y, low.y, high.y), offset.z};
  Report(*point, "translation_changed", translation, translation);
}

void Drag::MoveOnCylinder(const Ray& ray) {
  const std::optional<Vec3> point =
      asDisk_ ? MeetPlane(ray, grip_, kUp)
              : ray.At(DistanceToSphere({Flat(ray.origin), Flat(ray.direction)}, Length(Flat(grip_))));
  if (!point) return;
  // The signed turn about y from the grip to the point, from -kPi to kPi.
  const float turned = std::atan2(Cross(grip_, *point).y, Dot(Flat(grip_), Flat(*point)));
  const float angle = Limited(sensor_.Get<float>("offset") + turned, sensor_.Get<float>("minAngle"),
                              sensor_.Get<float>("maxAngle"));
  Report(*point, "rotation_changed", Rotation{0, 1, 0, angle}, angle);
}

void Drag::MoveOnSphere(const Ray& ray) {
  const Vec3 point = ray.At(DistanceToSphere(ray, Length(grip_)));
  const Quaternion turn = Quaternion::Between(Normalized(grip_, kUp), Normalized(point, kUp));
  const Rotation rotation = (turn * Quaternion::Of(sensor_.Get<Rotation>("offset"))).ToRotation();
  Report(point, "rotation_changed", rotation, rotation);
}

void Drag::Report(Vec3 trackPoint, std::string_view field, const Value& value, const Value& offset) {
  nextOffset_ = offset;
  sensor_.Send("trackPoint_changed", trackPoint);
  sensor_.Send(field, value);
}

}  // namespace korvo::mv3d
