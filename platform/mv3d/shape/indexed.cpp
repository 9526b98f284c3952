/*
 * Builds the meshes of geometry that is given as lists of points. Face sets and elevation grids go
 * through Surface, which gathers corners with their attributes for Triangulate, while line and
 * point sets write their mesh directly. RunsOf cuts coordIndex into runs and notes a Place for
 * each corner, from which Attribute finds the colour, normal or texture point.
 */
#include <numeric>

#include "platform/mv3d/shape/faces.h"
#include "platform/mv3d/shape/geometry.h"

namespace korvo::mv3d {
namespace {

/** Where a corner stands in its node's lists. */
struct Place {
  std::size_t face, position;  // the position counts through coordIndex
  std::int32_t point;
};

/** Colours, normals or texture points, with the rule by which corners find theirs. */
template <class T>
struct Attribute {
  // Refers to the node's own list, so an Attribute must not outlive it.
  const std::vector<T>& values;
  const MFInt32* indices;  // null for a node that has no such field
  bool perVertex;

  // For a corner with face 2, position 9 and point 4, an index list is read at entry 9 per vertex
  // and at entry 2 per face. Without such a list, or with an empty one, the value itself is number
  // 4 or number 2.
  T At(const Place& place, T otherwise) const {
    std::size_t index = perVertex ? static_cast<std::size_t>(place.point) : place.face;
    if (indices && !indices->empty()) {
      const std::size_t entry = perVertex ? place.position : place.face;
      if (entry >= indices->size()) return otherwise;
      // A negative index becomes a huge number here, fails the test below and yields `otherwise`.
      index = static_cast<std::size_t>((*indices)[entry]);
    }
    return index < values.size() ? values[index] : otherwise;
  }
};

constexpr Color kWhite{1, 1, 1};

const MFInt32* IndicesOf(const SceneNode& node, std::string_view field) {
  return node.type().Find(field) == kNoField ? nullptr : &node.Get<MFInt32>(field);
}

const MFColor& ColorListOf(const SceneNode& node) { return ListOf<MFColor>(node, "color", "Color", "color"); }

Attribute<Color> ColorsOf(const SceneNode& node) {
  return {ColorListOf(node), IndicesOf(node, "colorIndex"), node.Get<bool>("colorPerVertex")};
}

/** What an IndexedFaceSet and an ElevationGrid have in common. */
class Surface {
 public:
  // Texture points go by vertex in any case. A node without colours leaves `colored` false, and
  // the mesh then carries none.
  explicit Surface(const SceneNode& node)
      : colors_(ColorsOf(node)),
        normals_{ListOf<MFVec3f>(node, "normal", "Normal", "vector"), IndicesOf(node, "normalIndex"),
                 node.Get<bool>("normalPerVertex")},
        texture_{ListOf<MFVec2f>(node, "texCoord", "TextureCoordinate", "point"),
                 IndicesOf(node, "texCoordIndex"), true} {
    faces.colored = !colors_.values.empty();
    faces.anticlockwise = node.Get<bool>("ccw");
    faces.solid = node.Get<bool>("solid");
    faces.creaseAngle = node.Get<float>("creaseAngle");
  }

  // A normal that is not found comes out as zero, the sign for Triangulate to work it out, so a
  // list of normals may be incomplete.
  Faces::Corner CornerAt(const Place& place, Vec2 defaultTexturePoint) const {
    return {place.point, texture_.At(place, defaultTexturePoint), colors_.At(place, kWhite),
            normals_.At(place, {})};
  }

  Faces faces;

 private:
  Attribute<Color> colors_;
  Attribute<Vec3> normals_;
  Attribute<Vec2> texture_;
};

/** Without texture points, a texture spans the longest side of the bounding box and climbs the second
 * longest. */
MFVec2f ProjectTexture(const MFVec3f& points) {
  struct Axis {
    float Vec3::*part;
    float low = kInfinity, high = -kInfinity;
  };
  std::array<Axis, 3> axes{Axis{&Vec3::x}, Axis{&Vec3::y}, Axis{&Vec3::z}};
  for (Axis& axis : axes) {
    for (const Vec3& point : points) {
      axis.low = std::min(axis.low, point.*axis.part);
      axis.high = std::max(axis.high, point.*axis.part);
    }
  }
  // The sort is stable, so sides of equal length keep the order x, y, z. In a box of 2 by 4 by 1,
  // the texture runs along y from 0 to 1 and along x from 0 to 0.5.
  std::stable_sort(axes.begin(), axes.end(),
                   [](const Axis& a, const Axis& b) { return a.high - a.low > b.high - b.low; });
  // One divisor for both directions keeps the proportions, and the lower limit avoids dividing by
  // zero when all points coincide.
  const float size = std::max(axes[0].high - axes[0].low, std::numeric_limits<float>::min());
  MFVec2f projected;
  for (const Vec3& point : points) {
    projected.push_back(
        {(point.*axes[0].part - axes[0].low) / size, (point.*axes[1].part - axes[1].low) / size});
  }
  return projected;
}

/** The runs of coordIndex, without those that name a point that is not there. */
std::vector<std::vector<Place>> RunsOf(const SceneNode& node) {
  const MFInt32& indices = node.Get<MFInt32>("coordIndex");
  const auto count = std::ssize(PointsOf(node));
  // {0, 1, 2, -1, 3, 4, 5} gives two runs, with positions 0 to 2 and 4 to 6, as the separator
  // takes a position too. A separator at the end leaves an empty run, from which the callers draw
  // nothing.
  std::vector<std::vector<Place>> runs(1);
  for (std::size_t position = 0; position < indices.size(); ++position) {
    if (indices[position] < 0) {
      runs.emplace_back();
    } else {
      // The face number is fixed before bad runs are removed, so those that remain still find
      // their own colours and normals.
      runs.back().push_back({runs.size() - 1, position, indices[position]});
    }
  }
  // One missing point discards the whole run, so callers may use the point numbers without a
  // check.
  std::erase_if(runs, [count](const std::vector<Place>& run) {
    return std::any_of(run.begin(), run.end(), [count](const Place& place) { return place.point >= count; });
  });
  return runs;
}

void IndexInOrder(Mesh& mesh) {
  mesh.indices.resize(mesh.points.size());
  std::iota(mesh.indices.begin(), mesh.indices.end(), 0);
}

}  // namespace

Mesh BuildFaceSet(const SceneNode& node) {
  Surface surface(node);
  surface.faces.points = PointsOf(node);
  surface.faces.convex = node.Get<bool>("convex");
  // Holds one entry for each point, so place.point fits both lists.
  const MFVec2f projected = ProjectTexture(surface.faces.points);
  for (const std::vector<Place>& run : RunsOf(node)) {
    auto& polygon = surface.faces.polygons.emplace_back();
    for (const Place& place : run) polygon.push_back(surface.CornerAt(place, projected[place.point]));
  }
  return Triangulate(std::move(surface.faces));
}

Mesh BuildElevationGrid(const SceneNode& node) {
  const std::int32_t columns = node.Get<std::int32_t>("xDimension"),
                     rows = node.Get<std::int32_t>("zDimension");
  const MFFloat& heights = node.Get<MFFloat>("height");
  // Multiplied in 64 bits, since 65,536 by 65,536 would overflow 32. With two rows and two columns
  // at least, the divisions by one less below are never by zero.
  if (columns < 2 || rows < 2 || std::int64_t{columns} * rows > std::ssize(heights)) return {};

  const float xSpacing = node.Get<float>("xSpacing"), zSpacing = node.Get<float>("zSpacing");
  Surface surface(node);
  // The number of polygons so far is the number of the quad in the making, because its corners are
  // worked out before it is added. Position matters only to index lists, so it is left at zero.
  const auto corner = [&](std::int32_t x, std::int32_t z) {
    const Vec2 across{static_cast<float>(x) / static_cast<float>(columns - 1),
                      static_cast<float>(z) / static_cast<float>(rows - 1)};
    return surface.CornerAt({surface.faces.polygons.size(), 0, z * columns + x}, across);
  };
  for (std::int32_t z = 0; z < rows; ++z) {
    for (std::int32_t x = 0; x < columns; ++x) {
      surface.faces.points.push_back(
          {static_cast<float>(x) * xSpacing, heights[z * columns + x], static_cast<float>(z) * zSpacing});
      // A quad is added at its far corner, when its four points are all in place. Its corners run
      // anticlockwise seen from above.
      if (x > 0 && z > 0)
        surface.faces.polygons.push_back(
            {corner(x - 1, z - 1), corner(x - 1, z), corner(x, z), corner(x, z - 1)});
    }
  }
  return Triangulate(std::move(surface.faces));
}

Mesh BuildLineSet(const SceneNode& node) {
  const MFVec3f& points = PointsOf(node);
  const Attribute<Color> colors = ColorsOf(node);
  Mesh mesh;
  mesh.primitive = Mesh::Primitive::kLines;
  for (const std::vector<Place>& run : RunsOf(node)) {
    for (std::size_t i = 1; i < run.size(); ++i) {
      // Segments do not share points: a run of four gives three segments and six points. With one
      // colour per line, both ends find the same one.
      for (const Place& end : {run[i - 1], run[i]}) {
        mesh.points.push_back(points[end.point]);
        if (!colors.values.empty()) mesh.colors.push_back(colors.At(end, kWhite));
      }
    }
  }
  IndexInOrder(mesh);
  return mesh;
}

Mesh BuildPointSet(const SceneNode& node) {
  Mesh mesh;
  mesh.primitive = Mesh::Primitive::kPoints;
  mesh.points = PointsOf(node);
  mesh.colors = ColorListOf(node);
  // Missing colours become white and surplus ones are cut off, so there is one for each point. An
  // empty list stays empty and means no colours.
  if (!mesh.colors.empty()) mesh.colors.resize(mesh.points.size(), kWhite);
  IndexInOrder(mesh);
  return mesh;
}

}  // namespace korvo::mv3d
