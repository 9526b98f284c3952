/*
 * Builds the meshes of boxes, cones, cylinders and spheres. Round shapes come from AddWall, which
 * joins a stack of rings, and AddDisc, which closes an end; a box is six rectangles. The helpers
 * append to the mesh they are given and count their indices from the vertices already there, so
 * parts can be combined in one mesh. Bounds are not set here, so Mesh::Finish has to follow.
 */
#include "platform/mv3d/shape/geometry.h"

namespace korvo::mv3d {
namespace {

/** One circle of a shape that is turned about the y axis. */
struct Ring {
  float radius, y;
  Vec2 normal;  // outwards and upwards
  float t;      // the texture's height
};

/** Seen from above it runs anticlockwise from the back, where the texture's seam lies. */
Vec3 Outwards(int side, int sides) {
  // The remainder puts the last side exactly on the first, which closes the seam. With 4 sides,
  // side 0 is at (0, 0, -1) and side 1 at (-1, 0, 0).
  const float angle = 2 * kPi * static_cast<float>(side % sides) / static_cast<float>(sides);
  return {-std::sin(angle), 0, -std::cos(angle)};
}

std::int32_t AddVertex(Mesh& mesh, Vec3 point, Vec3 normal, Vec2 texturePoint) {
  mesh.points.push_back(point);
  mesh.normals.push_back(normal);
  mesh.texturePoints.push_back(texturePoint);
  return static_cast<std::int32_t>(mesh.points.size()) - 1;
}

/** The rings go from the bottom up. */
void AddWall(Mesh& mesh, const std::vector<Ring>& rings, int sides) {
  for (std::size_t row = 0; row < rings.size(); ++row) {
    const Ring& ring = rings[row];
    // One vertex more than there are sides, since the seam needs both ends of the texture, 0 and
    // 1.
    for (int side = 0; side <= sides; ++side) {
      const Vec3 out = Outwards(side, sides);
      const std::int32_t here = AddVertex(mesh, out * ring.radius + kUp * ring.y,
                                          Normalized(out * ring.normal.x + kUp * ring.normal.y, kUp),
                                          {static_cast<float>(side) / static_cast<float>(sides), ring.t});
      if (row == 0 || side == 0) continue;
      // The same side one ring down: with 8 sides a ring has 9 vertices, so vertex 12 stands above
      // vertex 3.
      const std::int32_t below = here - sides - 1;
      // A ring of radius 0 is a single point, and a triangle with an edge along it would have no
      // area.
      if (rings[row - 1].radius != 0) mesh.indices.insert(mesh.indices.end(), {below - 1, below, here});
      if (ring.radius != 0) mesh.indices.insert(mesh.indices.end(), {below - 1, here, here - 1});
    }
  }
}

/** `facing` is 1 for a lid and -1 for a bottom. */
void AddDisc(Mesh& mesh, float radius, float y, int facing, int sides) {
  const auto first = static_cast<std::int32_t>(mesh.points.size());
  const auto sign = static_cast<float>(facing);
  for (int side = 0; side < sides; ++side) {
    // A bottom runs round the other way, so that its triangles face down.
    const Vec3 out = Outwards(facing * side, sides);
    const std::int32_t here =
        AddVertex(mesh, out * radius + kUp * y, kUp * sign, {(1 + out.x) / 2, (1 - sign * out.z) / 2});
    if (side >= 2) mesh.indices.insert(mesh.indices.end(), {first, here - 1, here});
  }
}

}  // namespace

void AddRectangle(Mesh& mesh, Vec3 right, Vec3 up, Vec3 center) {
  const Vec3 normal = Normalized(Cross(right, up), kUp);
  const std::int32_t first = AddVertex(mesh, center - right - up, normal, {0, 0});
  AddVertex(mesh, center + right - up, normal, {1, 0});
  AddVertex(mesh, center + right + up, normal, {1, 1});
  AddVertex(mesh, center - right + up, normal, {0, 1});
  mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

Mesh BuildBox(const SceneNode& node) {
  const Vec3 half = node.Get<Vec3>("size") * 0.5f;
  const Vec3 x{half.x, 0, 0}, y{0, half.y, 0}, z{0, 0, half.z};
  Mesh mesh;
  // The first two vectors are half edges, paired so that their cross product points the same way
  // as the centre, which is outwards.
  AddRectangle(mesh, x, y, z);
  AddRectangle(mesh, -x, y, -z);
  AddRectangle(mesh, -z, y, x);
  AddRectangle(mesh, z, y, -x);
  AddRectangle(mesh, x, -z, y);
  AddRectangle(mesh, x, z, -y);
  return mesh;
}

Mesh BuildCone(const SceneNode& node, int sides) {
  const float radius = node.Get<float>("bottomRadius"), height = node.Get<float>("height");
  // At right angles to the slope: with radius 3 and height 4 the wall runs along (-3, 4), and (4,
  // 3) is normal to that. AddWall brings it to length 1.
  const Vec2 normal{height, radius};
  Mesh mesh;
  if (node.Get<bool>("side"))
    AddWall(mesh, {{radius, -height / 2, normal, 0}, {0, height / 2, normal, 1}}, sides);
  if (node.Get<bool>("bottom")) AddDisc(mesh, radius, -height / 2, -1, sides);
  // With a part left out the inside can be seen, so the backs must count.
  mesh.solid = node.Get<bool>("side") && node.Get<bool>("bottom");
  return mesh;
}

Mesh BuildCylinder(const SceneNode& node, int sides) {
  const float radius = node.Get<float>("radius"), top = node.Get<float>("height") / 2;
  Mesh mesh;
  if (node.Get<bool>("side")) AddWall(mesh, {{radius, -top, {1, 0}, 0}, {radius, top, {1, 0}, 1}}, sides);
  if (node.Get<bool>("top")) AddDisc(mesh, radius, top, 1, sides);
  if (node.Get<bool>("bottom")) AddDisc(mesh, radius, -top, -1, sides);
  mesh.solid = node.Get<bool>("side") && node.Get<bool>("top") && node.Get<bool>("bottom");
  return mesh;
}

Mesh BuildGlobe(const MFFloat& angles, int sides) {
  std::vector<Ring> rings;
  for (const float angle : angles) {
    // The float sine of pi is not quite 0, and AddWall needs an exact 0 to recognise a pole.
    const Vec2 normal{angle > 0 && angle < kPi ? std::sin(angle) : 0, -std::cos(angle)};
    rings.push_back({normal.x, normal.y, normal, angle / kPi});
  }
  Mesh mesh;
  AddWall(mesh, rings, sides);
  return mesh;
}

Mesh BuildSphere(const SceneNode& node, int sides) {
  const int bands = sides / 2;
  MFFloat angles;
  for (int band = 0; band <= bands; ++band)
    angles.push_back(static_cast<float>(band) / static_cast<float>(bands) * kPi);
  Mesh mesh = BuildGlobe(angles, sides);
  const float radius = node.Get<float>("radius");
  // Only the points grow; the normals keep their length of 1.
  for (Vec3& point : mesh.points) point = point * radius;
  return mesh;
}

}  // namespace korvo::mv3d
