/*
 * Sweeps a flat cross-section along a spine and leaves the triangles to Triangulate. SectionPlanes
 * sets up a frame at each spine point, and Sweep uses it to lay down one row of section points.
 * BuildExtrusion then joins neighbouring rows with quads and closes the ends with caps. All of
 * these count on point number row * width + column, so the order in Sweep must stay as it is.
 */
#include "platform/mv3d/shape/faces.h"
#include "platform/mv3d/shape/geometry.h"

namespace korvo::mv3d {
namespace {

/** Gives each zero vector the value before it, or at the start the first one that there is. */
void FillGaps(MFVec3f& vectors) {
  const auto first = std::find_if(vectors.begin(), vectors.end(), [](Vec3 v) { return v != Vec3{}; });
  Vec3 last = first == vectors.end() ? Vec3{} : *first;
  // Turns {0, a, 0, b} into {a, a, a, b}. A list of zeros stays as it is, and SectionPlanes then
  // uses its defaults.
  for (Vec3& vector : vectors) last = vector = vector == Vec3{} ? last : vector;
}

/** The plane of the cross-section at each point of the spine: y runs along it, and z stands on its bend. */
std::vector<Matrix> SectionPlanes(const MFVec3f& spine) {
  constexpr float kStraight = 1e-5f;
  // Needs a spine that is not empty, or this would wrap around; BuildExtrusion turns away fewer
  // than two points.
  const std::size_t last = spine.size() - 1;
  const bool closed = last > 1 && spine.front() == spine.back();
  MFVec3f along, across;
  for (std::size_t i = 0; i <= last; ++i) {
    // In a closed spine of five points, 0 and 4 coincide, so the neighbours of both are 3 and 1.
    // At an open end the point stands in for its missing neighbour.
    const Vec3 before = spine[i > 0 ? i - 1 : closed ? last - 1 : 0];
    const Vec3 after = spine[i < last ? i + 1 : closed ? 1 : last];
    const Vec3 bend = Cross(Normalized(after - spine[i]), Normalized(before - spine[i]));
    along.push_back(Normalized(after - before));
    // On a nearly straight stretch the direction of the bend is mere rounding noise, so it is left
    // zero for FillGaps to take from a neighbour.
    across.push_back(Length(bend) < kStraight ? Vec3{} : Normalized(bend));
  }
  FillGaps(along);
  FillGaps(across);

  std::vector<Matrix> planes;
  for (std::size_t i = 0; i <= last; ++i) {
    const Vec3 y = Normalized(along[i], kUp);
    // Where the spine bends nowhere, z is the plain z axis, turned as kUp is turned to y.
    Vec3 z = Normalized(across[i], Quaternion::Between(kUp, y).Turn({0, 0, 1}));
    // The bend changes sides in an S-shaped spine. Without this the section would flip half round
    // between two points and the sides would cross.
    if (i > 0 && Dot(z, planes.back().z) < 0) z = -z;
    planes.push_back({Cross(y, z), y, z, spine[i]});
  }
  return planes;
}

/** How far along the whole line each of its points is, from 0 to 1. */
MFFloat Progress(const MFVec3f& line) {
  // Segments of length 1 and 3 give 0, 0.25 and 1. A line without length keeps its zeros, which
  // avoids dividing by zero.
  MFFloat lengths{0};
  for (std::size_t i = 1; i < line.size(); ++i)
    lengths.push_back(lengths.back() + Length(line[i] - line[i - 1]));
  if (const float whole = lengths.back(); whole > 0) {
    for (float& length : lengths) length /= whole;
  }
  return lengths;
}

// A list shorter than the spine goes on with its last entry: index 5 in a list of two gives entry
// 1.
template <class T>
T AtOrLast(const std::vector<T>& list, std::size_t index, T otherwise) {
  return list.empty() ? otherwise : list[std::min(index, list.size() - 1)];
}

MFVec3f Sweep(const SceneNode& node, const MFVec3f& spine, const MFVec3f& section) {
  const std::vector<Matrix> planes = SectionPlanes(spine);
  MFVec3f points;
  for (std::size_t i = 0; i < planes.size(); ++i) {
    const Vec2 scale = AtOrLast(node.Get<MFVec2f>("scale"), i, {1, 1});
    const Matrix place = planes[i] *
                         Matrix::Of(Quaternion::Of(AtOrLast(node.Get<MFRotation>("orientation"), i, {}))) *
                         Matrix::Scale({scale.x, 1, scale.y});
    for (const Vec3 point : section) points.push_back(place.Point(point));
  }
  return points;
}

// Both directions are divided by the longer side, so the texture keeps its proportions: a section
// 2 wide and 1 deep spans 1 by 0.5. `size` starts above zero in case all points coincide.
std::vector<Faces::Corner> Cap(const MFVec3f& section, std::size_t corners, std::size_t firstPoint) {
  Vec2 low{kInfinity, kInfinity};
  float size = std::numeric_limits<float>::min();
  for (const Vec3 point : section) low = {std::min(low.x, point.x), std::min(low.y, point.z)};
  for (const Vec3 point : section) size = std::max({size, point.x - low.x, point.z - low.y});
  std::vector<Faces::Corner> cap;
  for (std::size_t i = 0; i < corners; ++i) {
    cap.push_back({static_cast<std::int32_t>(firstPoint + i),
                   {(section[i].x - low.x) / size, (section[i].z - low.y) / size}});
  }
  return cap;
}

}  // namespace

Mesh BuildExtrusion(const SceneNode& node) {
  const MFVec3f& spine = node.Get<MFVec3f>("spine");
  MFVec3f section;
  for (const Vec2 point : node.Get<MFVec2f>("crossSection")) section.push_back({point.x, 0, point.y});
  if (spine.size() < 2 || section.size() < 2) return {};

  Faces faces{.points = Sweep(node, spine, section),
              .anticlockwise = node.Get<bool>("ccw"),
              .convex = node.Get<bool>("convex"),
              .solid = node.Get<bool>("solid"),
              .creaseAngle = node.Get<float>("creaseAngle")};
  // A closed section shares the points at its seam, so that the seam is smoothed like any other edge.
  const std::size_t width = section.size(), distinct = section.front() == section.back() ? width - 1 : width;
  const MFFloat s = Progress(section), t = Progress(spine);
  // In a closed section of five points, column 4 uses point 0 again but keeps its own s of 1, so
  // the texture does not run backwards over the last quad.
  const auto corner = [&](std::size_t row, std::size_t column) {
    return Faces::Corner{static_cast<std::int32_t>(row * width + column % distinct), {s[column], t[row]}};
  };
  for (std::size_t row = 1; row < spine.size(); ++row) {
    for (std::size_t column = 1; column < width; ++column) {
      faces.polygons.push_back({corner(row - 1, column - 1), corner(row - 1, column), corner(row, column),
                                corner(row, column - 1)});
    }
  }
  if (node.Get<bool>("beginCap")) {
    // Reversed, so that this cap faces away from the end cap.
    const std::vector<Faces::Corner> cap = Cap(section, distinct, 0);
    faces.polygons.emplace_back(cap.rbegin(), cap.rend());
  }
  if (node.Get<bool>("endCap")) faces.polygons.push_back(Cap(section, distinct, faces.points.size() - width));
  return Triangulate(std::move(faces));
}

}  // namespace korvo::mv3d
