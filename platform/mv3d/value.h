#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// The values of VRML97 fields.

namespace korvo::mv3d {

class Node;
using NodePtr = std::shared_ptr<Node>;

struct Vec2 {
  float x = 0, y = 0;
  bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vec3&) const = default;
};

struct Color {
  float r = 0, g = 0, b = 0;
  bool operator==(const Color&) const = default;
};

/** A turn by `angle` radians about the axis (x, y, z). */
struct Rotation {
  float x = 0, y = 0, z = 1, angle = 0;
  bool operator==(const Rotation&) const = default;
};

/** One number for each pixel, bottom row first, holding its one to four components as bytes. */
struct Image {
  static constexpr std::int32_t kMostComponents = 4;

  std::int32_t width = 0, height = 0, components = 0;
  std::vector<std::int32_t> pixels;
  bool operator==(const Image&) const = default;
};

using MFColor = std::vector<Color>;
using MFFloat = std::vector<float>;
using MFInt32 = std::vector<std::int32_t>;
using MFNode = std::vector<NodePtr>;
using MFRotation = std::vector<Rotation>;
using MFString = std::vector<std::string>;
using MFVec2f = std::vector<Vec2>;
using MFVec3f = std::vector<Vec3>;
using MFTime = std::vector<double>;

/** These numbers travel between members in shared events, so they never change. */
enum class FieldType {
  kNone = 0,
  kSFBool = 1,
  kSFImage = 2,
  kSFTime = 3,
  kSFColor = 4,
  kMFColor = 5,
  kSFFloat = 6,
  kMFFloat = 7,
  kSFInt32 = 8,
  kMFInt32 = 9,
  kSFNode = 10,
  kMFNode = 11,
  kSFRotation = 12,
  kMFRotation = 13,
  kSFString = 14,
  kMFString = 15,
  kSFVec2f = 16,
  kMFVec2f = 17,
  kSFVec3f = 18,
  kMFVec3f = 19,
  kMFTime = 20,
};

/** A value of any field type, in the order of FieldType: a `double` is an SFTime, a `float` an SFFloat. */
using Value = std::variant<std::monostate, bool, Image, double, Color, MFColor, float, MFFloat, std::int32_t,
                           MFInt32, NodePtr, MFNode, Rotation, MFRotation, std::string, MFString, Vec2,
                           MFVec2f, Vec3, MFVec3f, MFTime>;

inline FieldType TypeOf(const Value& value) { return static_cast<FieldType>(value.index()); }

}  // namespace korvo::mv3d
