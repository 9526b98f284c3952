/*
 * Builds, combines and takes apart turns and affine maps. The quaternions computed here pass
 * through Unit, because Quaternion::Inverse and Turn hold for unit length only and rounding would
 * otherwise add up over many products.
 */
#include "platform/mv3d/scene/math.h"

namespace korvo::mv3d {
namespace {

constexpr float kTiny = 1e-6f;

// Falls back to no turn when the length is zero, subnormal, infinite or NaN.
Quaternion Unit(Vec3 v, float w) {
  const float length = std::sqrt(Dot(v, v) + w * w);
  return std::isnormal(length) ? Quaternion{v * (1 / length), w / length} : Quaternion{};
}

}  // namespace

Quaternion Quaternion::About(Vec3 axis, float angle) {
  return Unit(Normalized(axis) * std::sin(angle / 2), std::cos(angle / 2));
}

Quaternion Quaternion::Between(Vec3 from, Vec3 to) {
  const float w = 1 + Dot(from, to);
  // The sum points along the half angle: at 90 degrees both parts have length 1 and scale to
  // 0.707, the sine and cosine of 45.
  if (w > kTiny) return Unit(Cross(from, to), w);
  // For opposite vectors an axis at right angles to `from` serves; z, when `from` is vertical.
  return About(Normalized(Cross(Cross(from, kUp), from), {0, 0, 1}), kPi);
}

Rotation Quaternion::ToRotation() const {
  const float sine = Length(v);
  if (sine < kTiny) return {0, 1, 0, 0};
  // A quaternion and its negative are the same turn. Taking the one with positive w keeps the
  // angle within half a turn, so Slerp goes the short way.
  const Vec3 axis = v * ((w < 0 ? -1 : 1) / sine);
  return {axis.x, axis.y, axis.z, 2 * std::atan2(sine, std::abs(w))};
}

Quaternion operator*(Quaternion a, Quaternion b) {
  return Unit(b.v * a.w + a.v * b.w + Cross(a.v, b.v), a.w * b.w - Dot(a.v, b.v));
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
  const Rotation step = (a.Inverse() * b).ToRotation();
  return a * Quaternion::About({step.x, step.y, step.z}, step.angle * t);
}

Matrix Matrix::Of(Quaternion turn, Vec3 origin) {
  return {turn.Turn({1, 0, 0}), turn.Turn({0, 1, 0}), turn.Turn({0, 0, 1}), origin};
}

Matrix Matrix::Inverse() const {
  // The caller must have checked IsRegular, or this may divide by zero.
  const float scale = 1 / Determinant();
  const Vec3 a = Cross(y, z) * scale, b = Cross(z, x) * scale, c = Cross(x, y) * scale;
  Matrix inverse{{a.x, b.x, c.x}, {a.y, b.y, c.y}, {a.z, b.z, c.z}, {}};
  inverse.origin = -inverse.Direction(origin);
  return inverse;
}

Quaternion Matrix::Orientation() const {
  const Vec3 back = Normalized(z, {0, 0, 1});
  const Quaternion swing = Quaternion::Between({0, 0, 1}, back);
  const Vec3 up = swing.Inverse().Turn(y);
  // Once the swing is undone, only a turn about z remains, read from where y points: (-1, 0, 0)
  // gives 90 degrees.
  return swing * Quaternion::About({0, 0, 1}, std::atan2(-up.x, up.y));
}

bool Sphere::Meets(const Ray& ray) const {
  // Held at 0, so a sphere behind the ray is met only if it reaches the origin.
  const float nearest =
      std::max(0.f, Dot(center - ray.origin, ray.direction) / Dot(ray.direction, ray.direction));
  return Length(ray.At(nearest) - center) <= radius;
}

}  // namespace korvo::mv3d
