#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/mv3d/value.h"

namespace korvo::mv3d {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kAhead{0, 0, -1};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline bool IsFinite(Vec3 a) { return std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z); }

/** Below this length a vector has no direction. */
inline constexpr float kShortestDirection = 1e-18f;

/** `otherwise` for a vector that has no direction. */
inline Vec3 Normalized(Vec3 a, Vec3 otherwise = {}) {
  const float length = Length(a);
  return length > kShortestDirection && length < kInfinity ? a * (1 / length) : otherwise;
}

/** Exactly `a` at 0 and exactly `b` at 1. */
inline Vec3 Mix(Vec3 a, Vec3 b, float t) {
  return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t), std::lerp(a.z, b.z, t)};
}
inline Color Mix(Color a, Color b, float t) {
  return {std::lerp(a.r, b.r, t), std::lerp(a.g, b.g, t), std::lerp(a.b, b.b, t)};
}

/** A unit quaternion. */
struct Quaternion {
  Vec3 v;
  float w = 1;

  static Quaternion About(Vec3 axis, float angle);
  static Quaternion Of(Rotation r) { return About({r.x, r.y, r.z}, r.angle); }
  /** The shortest turn from one unit vector to another. */
  static Quaternion Between(Vec3 from, Vec3 to);

  Rotation ToRotation() const;
  Quaternion Inverse() const { return {-v, w}; }
  Vec3 Turn(Vec3 p) const { return p + Cross(v, Cross(v, p) + p * w) * 2; }
  bool operator==(const Quaternion&) const = default;
};

/** `b` first, then `a`. */
Quaternion operator*(Quaternion a, Quaternion b);
Quaternion Slerp(Quaternion a, Quaternion b, float t);

/** An affine map, given by where it takes the three axes and the origin. */
struct Matrix {
  Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, origin;

  static Matrix Of(Quaternion turn, Vec3 origin = {});
  static Matrix Shift(Vec3 by) { return {.origin = by}; }
  static Matrix Scale(Vec3 by) { return {{by.x, 0, 0}, {0, by.y, 0}, {0, 0, by.z}, {}}; }

  Vec3 Direction(Vec3 d) const {
    return {x.x * d.x + y.x * d.y + z.x * d.z, x.y * d.x + y.y * d.y + z.y * d.z,
            x.z * d.x + y.z * d.y + z.z * d.z};
  }
  Vec3 Point(Vec3 p) const { return Direction(p) + origin; }
  float Determinant() const { return Dot(x, Cross(y, z)); }
  float LargestScale() const { return std::sqrt(std::max({Dot(x, x), Dot(y, y), Dot(z, z)})); }
  /** False for a map that flattens space or has overflowed; only a regular one has an inverse. */
  bool IsRegular() const { return std::isnormal(Determinant()) && IsFinite(origin); }
  Matrix Inverse() const;
  /** The turn that is left when scale and shear are taken out. */
  Quaternion Orientation() const;
  bool operator==(const Matrix&) const = default;
};

inline Matrix operator*(const Matrix& a, const Matrix& b) {
  return {a.Direction(b.x), a.Direction(b.y), a.Direction(b.z), a.Point(b.origin)};
}

/** The direction need not have unit length; distances along a ray are multiples of it. */
struct Ray {
  Vec3 origin, direction;

  Vec3 At(float distance) const { return origin + direction * distance; }
  Ray Through(const Matrix& m) const { return {m.Point(origin), m.Direction(direction)}; }
};

struct Sphere {
  Vec3 center;
  float radius = 0;

  bool Meets(const Sphere& other) const { return Length(center - other.center) <= radius + other.radius; }
  bool Meets(const Ray& ray) const;
  Sphere Through(const Matrix& m) const { return {m.Point(center), radius * m.LargestScale()}; }
};

}  // namespace korvo::mv3d
