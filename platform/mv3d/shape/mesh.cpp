/*
 * Prepares a mesh for searching, then finds the triangle that a ray meets first or those that may
 * lie near a region. Finish checks the points and cuts the triangle indices into patches, each
 * with a bounding sphere; both searches go through ForTriangles, which passes over a patch whose
 * sphere fails their test. Finish must run once, after points and indices are complete: before it
 * the searches find nothing, and a second run would append the patches again.
 */
#include "platform/mv3d/shape/mesh.h"

#include <span>

namespace korvo::mv3d {
namespace {

// A multiple of three, so that no patch ends within a triangle. 450 indices make patches of 192,
// 192 and 66.
constexpr std::size_t kPatchIndices = 3 * 64;

Sphere BoundsOf(const MFVec3f& points, std::span<const std::int32_t> indices) {
  constexpr float kSlack = 1.001f;
  Vec3 low = points[indices.front()], high = low;
  for (const std::int32_t index : indices) {
    const Vec3 p = points[index];
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  // Half the diagonal of the box reaches its corners: from (0, 0, 0) to (2, 4, 4) the diagonal is
  // 6, and the radius with slack 3.003.
  return {(low + high) * 0.5f, Length(high - low) / 2 * kSlack};
}

}  // namespace

bool Mesh::Finish() {
  if (indices.empty() || !std::all_of(points.begin(), points.end(), IsFinite)) return false;
  bounds = BoundsOf(points, indices);
  for (std::size_t first = 0; primitive == Primitive::kTriangles && first < indices.size();
       first += kPatchIndices) {
    patches_.push_back(BoundsOf(points, {&indices[first], std::min(kPatchIndices, indices.size() - first)}));
  }
  // Finite points can still lie so far apart that the radius overflows.
  return std::isfinite(bounds.radius);
}

template <class Test, class Visit>
void Mesh::ForTriangles(Test mayMatter, Visit visit) const {
  for (std::size_t patch = 0; patch < patches_.size(); ++patch) {
    if (!mayMatter(patches_[patch])) continue;
    const std::size_t end = std::min(indices.size(), (patch + 1) * kPatchIndices);
    for (std::size_t first = patch * kPatchIndices; first < end; first += 3) visit(first);
  }
}

std::optional<Mesh::Hit> Mesh::IntersectTriangle(std::size_t first, const Ray& ray, bool eitherSide) const {
  constexpr float kSeam = 1e-5f;  // no ray slips between two neighbours
  const std::int32_t a = indices[first], b = indices[first + 1], c = indices[first + 2];
  const Vec3 ab = points[b] - points[a], ac = points[c] - points[a], offset = ray.origin - points[a];
  const Vec3 p = Cross(ray.direction, ac), q = Cross(offset, ab);
  const float facing = Dot(ab, p);
  // Positive when the ray comes from the front, negative from behind, and zero when it runs
  // parallel to the triangle, where the divisions below would fail.
  if (facing == 0 || (facing < 0 && solid && !eitherSide)) return std::nullopt;
  const float u = Dot(offset, p) / facing, v = Dot(ray.direction, q) / facing, distance = Dot(ac, q) / facing;
  // Written as a negation so that a NaN is rejected too.
  if (!(u >= -kSeam && v >= -kSeam && u + v <= 1 + kSeam && distance >= 0)) return std::nullopt;

  Hit hit{distance, Normalized(Cross(ab, ac)), {}};
  if (!texturePoints.empty()) {
    const Vec2 ta = texturePoints[a], tb = texturePoints[b], tc = texturePoints[c];
    hit.texturePoint = {ta.x + (tb.x - ta.x) * u + (tc.x - ta.x) * v,
                        ta.y + (tb.y - ta.y) * u + (tc.y - ta.y) * v};
  }
  return hit;
}

std::optional<Mesh::Hit> Mesh::Intersect(const Ray& ray, bool eitherSide) const {
  std::optional<Hit> nearest;
  ForTriangles([&](const Sphere& patch) { return patch.Meets(ray); },
               [&](std::size_t first) {
                 const std::optional<Hit> hit = IntersectTriangle(first, ray, eitherSide);
                 if (hit && (!nearest || hit->distance < nearest->distance)) nearest = hit;
               });
  return nearest;
}

void Mesh::CollectNear(const Matrix& place, const Sphere& region, std::vector<Triangle>& triangles) const {
  ForTriangles([&](const Sphere& patch) { return patch.Through(place).Meets(region); },
               [&](std::size_t first) {
                 const auto corner = [&](int i) { return place.Point(points[indices[first + i]]); };
                 triangles.push_back({corner(0), corner(1), corner(2)});
               });
}

}  // namespace korvo::mv3d
