/*
 * Chooses how finely a geometry node is drawn, checks that it can be afforded and keeps the
 * result. MeshOf picks a detail, takes the estimated weight off the frame's budget, and builds a
 * mesh if the node has none at that detail. Meshes are kept in two places: by detail on the node
 * itself, and for simple shapes in a pool that equal nodes share.
 */
#include "platform/mv3d/shape/geometry.h"

#include "platform/mv3d/scene/values.h"
#include "platform/mv3d/shape/pool.h"

namespace korvo::mv3d {
namespace {

struct Detail {
  float fromApparentSize;  // radius over distance
  int sides;
};
// The thresholds must fall from entry to entry, and the last one, zero, takes whatever is left.
constexpr Detail kDetails[] = {{0.12f, 40}, {0.04f, 20}, {0.012f, 12}, {0, 8}};

constexpr std::size_t kBytesPerTriangle = 100;
constexpr std::size_t kMaxTextWeight = 4000;
constexpr std::size_t kTextWeightPerByte = 5;

// An empty optional means not tried yet, while a null mesh means tried in vain, so a failure is
// not repeated for every frame.
struct MeshCache {
  explicit MeshCache(std::shared_ptr<Realm> realm) : charge(std::move(realm)) {}

  Charge charge;
  std::array<std::optional<MeshPtr>, std::size(kDetails)> meshes;
};

bool IsRound(Kind kind) { return kind == Kind::kSphere || kind == Kind::kCylinder || kind == Kind::kCone; }

// A sphere of radius 1 with a nearness of 0.1 is below 0.12 but not below 0.04, so it gets detail
// 1 and 20 sides. Other shapes stay at detail 0 and fill a single slot.
std::size_t DetailOf(const SceneNode& node, float nearness) {
  if (!IsRound(node.kind())) return 0;
  const float apparentSize =
      nearness * node.Get<float>(node.kind() == Kind::kCone ? "bottomRadius" : "radius");
  std::size_t detail = 0;
  while (detail + 1 < std::size(kDetails) && apparentSize < kDetails[detail].fromApparentSize) ++detail;
  return detail;
}

/** About how many triangles' worth of work a node is, known before any of it is done. */
std::size_t WeightOf(const SceneNode& node, std::size_t sides) {
  switch (node.kind()) {
    case Kind::kBox: return 12;
    case Kind::kCone:
    case Kind::kCylinder: return 4 * sides;
    case Kind::kSphere: return sides * sides;
    case Kind::kElevationGrid: return 2 * node.Get<MFFloat>("height").size();
    case Kind::kExtrusion:
      return 2 * (node.Get<MFVec3f>("spine").size() + 1) * (node.Get<MFVec2f>("crossSection").size() + 1);
    case Kind::kIndexedFaceSet:
    case Kind::kIndexedLineSet: return node.Get<MFInt32>("coordIndex").size() / 3 + PointsOf(node).size() / 8;
    case Kind::kPointSet: return PointsOf(node).size();
    case Kind::kText:
      return std::min(kMaxTextWeight, kTextWeightPerByte * HeapBytes(node.value(node.type().Find("string"))));
    default: return 0;
  }
}

Mesh Build(const SceneNode& node, int sides) {
  switch (node.kind()) {
    case Kind::kBox: return BuildBox(node);
    case Kind::kCone: return BuildCone(node, sides);
    case Kind::kCylinder: return BuildCylinder(node, sides);
    case Kind::kSphere: return BuildSphere(node, sides);
    case Kind::kElevationGrid: return BuildElevationGrid(node);
    case Kind::kExtrusion: return BuildExtrusion(node);
    case Kind::kIndexedFaceSet: return BuildFaceSet(node);
    case Kind::kIndexedLineSet: return BuildLineSet(node);
    case Kind::kPointSet: return BuildPointSet(node);
    case Kind::kText: return BuildText(node);
    default: return {};
  }
}

// Makes the key by which equal shapes find each other in the pool. Kind and sides come first, so a
// cone and a cylinder with the same numbers stay apart. Fields of types not tested here do not
// count.
MFFloat DescribePrimitive(const SceneNode& node, int sides) {
  MFFloat description{static_cast<float>(node.kind()), static_cast<float>(sides)};
  for (int field = 0; field < std::ssize(node.type().fields); ++field) {
    const Value& value = node.value(field);
    if (const auto* flag = std::get_if<bool>(&value)) description.push_back(*flag ? 1 : 0);
    if (const auto* length = std::get_if<float>(&value)) description.push_back(*length);
    if (const auto* size = std::get_if<Vec3>(&value))
      description.insert(description.end(), {size->x, size->y, size->z});
  }
  return description;
}

MeshPtr MakeMesh(const SceneNode& node, int sides) {
  const auto make = [&] {
    Mesh mesh = Build(node, sides);
    return mesh.Finish() ? std::make_shared<const Mesh>(std::move(mesh)) : nullptr;
  };
  static Pool<Mesh> primitives;
  // The other kinds depend on lists or texts that the key leaves out, so different nodes could be
  // taken for the same one.
  return IsRound(node.kind()) || node.kind() == Kind::kBox
             ? primitives.Get(DescribePrimitive(node, sides), make)
             : make();
}

}  // namespace

MeshPtr MeshOf(SceneNode& geometry, float nearness, std::size_t& trianglesLeft) {
  // Relies on the geometry kinds standing together in Kind, from kBox to kText.
  if (geometry.kind() < Kind::kBox || geometry.kind() > Kind::kText) return nullptr;
  const std::size_t detail = DetailOf(geometry, nearness);
  const int sides = kDetails[detail].sides;
  const std::size_t weight = WeightOf(geometry, sides);
  // Compared before subtracting, as the unsigned budget would wrap around. A mesh that is already
  // kept costs its weight too, so the budget also limits what is drawn.
  if (weight > trianglesLeft) return nullptr;
  trianglesLeft -= weight;

  MeshCache& cache = geometry.Keep([&] { return MeshCache(geometry.origin()->realm); });
  std::optional<MeshPtr>& kept = cache.meshes[detail];
  // The realm is charged before the work is done: a sphere of 20 sides weighs 400 and costs 40,000
  // bytes. A refusal is kept as null.
  if (!kept) kept = cache.charge.Add(weight * kBytesPerTriangle) ? MakeMesh(geometry, sides) : nullptr;
  return *kept;
}

}  // namespace korvo::mv3d
