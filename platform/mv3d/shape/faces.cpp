/*
 * Turns polygons over shared points into an indexed triangle mesh. Triangulate drops what is no
 * polygon, makes the rest anticlockwise and takes a normal from each; FillInNormals then smooths
 * the corners, and MeshWriter writes vertices and triangles. The list of normals runs parallel to
 * the polygons, so none may be added or removed once it is begun. Corners must have their normals
 * before they are written, since equal corners become one vertex.
 */
#include "platform/mv3d/shape/faces.h"

namespace korvo::mv3d {
namespace {

using Polygon = std::vector<Faces::Corner>;

// Past these, looks give way to time: no input may make the work grow faster than its size.
constexpr std::size_t kMaxNeighbours = 64;
constexpr std::size_t kMaxSharedCorners = 8;
constexpr std::size_t kMaxEarTestsPerCorner = 1000;

// Adds the cross products of a fan from the first corner. In a concave polygon the triangles that
// turn the wrong way count negative, so the sum still points to the front. Needs at least one
// corner.
Vec3 NormalOf(const Polygon& polygon, const MFVec3f& points) {
  const Vec3 first = points[polygon.front().point];
  Vec3 sum;
  for (std::size_t i = 2; i < polygon.size(); ++i) {
    sum = sum + Cross(points[polygon[i - 1].point] - first, points[polygon[i].point] - first);
  }
  return Normalized(sum);
}

void FillInNormals(Faces& faces, const MFVec3f& faceNormals) {
  std::vector<MFVec3f> around(faces.points.size());
  // Without a crease angle nothing is gathered, and a corner falls back on the normal of its own
  // face.
  for (std::size_t face = 0; faces.creaseAngle > 0 && face < faceNormals.size(); ++face) {
    for (const Faces::Corner& corner : faces.polygons[face]) {
      if (around[corner.point].size() < kMaxNeighbours) around[corner.point].push_back(faceNormals[face]);
    }
  }
  // A larger angle has a smaller cosine, so a crease angle of half pi smooths across faces up to a
  // right angle apart. Past pi the cosine rises again, and an angle of 4 would act like 2.28
  // without the limit.
  const float smoothAbove = std::cos(std::min(faces.creaseAngle, kPi));
  for (std::size_t face = 0; face < faceNormals.size(); ++face) {
    const Vec3 own = Normalized(faceNormals[face], kUp);
    for (Faces::Corner& corner : faces.polygons[face]) {
      Vec3 sum;
      for (const Vec3 neighbour : around[corner.point]) {
        if (Dot(neighbour, own) >= smoothAbove) sum = sum + neighbour;
      }
      // A normal that was given wins, then the smoothed sum, then the face's own where the sum is
      // empty or cancels out.
      corner.normal = Normalized(corner.normal, Normalized(sum, own));
    }
  }
}

class MeshWriter {
 public:
  explicit MeshWriter(const Faces& faces) : faces_(faces), written_(faces.points.size()) {
    mesh_.solid = faces.solid;
  }

  void Add(const Polygon& polygon, Vec3 normal) {
    MFInt32 ring;
    for (const Faces::Corner& corner : polygon) ring.push_back(VertexOf(corner));
    // Clipping shortens the ring, and the fan below fills whatever remains, so a polygon that
    // cannot be clipped to the end still leaves no gap.
    if (!faces_.convex) ClipEars(ring, normal);
    for (std::size_t i = 2; i < ring.size(); ++i) AddTriangle(ring[0], ring[i - 1], ring[i]);
  }

  Mesh Take() { return std::move(mesh_); }

 private:
  // Corners share a vertex if texture point, colour and normal agree as well. A cube with sharp
  // edges thus writes 24 vertices for its 8 points.
  std::int32_t VertexOf(const Faces::Corner& corner) {
    auto& known = written_[corner.point];
    for (const auto& [other, vertex] : known) {
      if (*other == corner) return vertex;
    }
    const auto vertex = static_cast<std::int32_t>(mesh_.points.size());
    // Keeps pointers into the polygons, which must not change while the writer is at work. Corners
    // beyond the limit are merely written again.
    if (known.size() < kMaxSharedCorners) known.emplace_back(&corner, vertex);
    mesh_.points.push_back(faces_.points[corner.point]);
    mesh_.normals.push_back(corner.normal);
    mesh_.texturePoints.push_back(corner.texturePoint);
    if (faces_.colored) mesh_.colors.push_back(corner.color);
    return vertex;
  }

  void AddTriangle(std::int32_t a, std::int32_t b, std::int32_t c) {
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }

  // The tip must not turn inwards, and no other vertex may lie in the triangle or on its edge.
  // Vertices are compared by position, so a point that the outline visits twice does not block its
  // own ear.
  bool IsEar(const MFInt32& ring, Vec3 a, Vec3 b, Vec3 c, Vec3 normal) const {
    const auto side = [normal](Vec3 from, Vec3 to, Vec3 p) {
      return Dot(Cross(to - from, p - from), normal);
    };
    return side(a, b, c) >= 0 && std::none_of(ring.begin(), ring.end(), [&](std::int32_t vertex) {
             const Vec3 p = mesh_.points[vertex];
             return p != a && p != b && p != c && side(a, b, p) >= 0 && side(b, c, p) >= 0 &&
                    side(c, a, p) >= 0;
           });
  }

  /** Cuts triangles off a polygon that may be concave; what it cannot cut stays in `ring`. */
  void ClipEars(MFInt32& ring, Vec3 normal) {
    // Each try costs as many tests as the ring has corners. A ring of 5000 gets 5,000,000 tests,
    // about 1000 tries at full size, so the work grows in step with the input.
    std::size_t testsLeft = kMaxEarTestsPerCorner * ring.size();
    for (std::size_t at = 0, misses = 0;
         ring.size() > 3 && misses < ring.size() && testsLeft >= ring.size();) {
      const std::size_t size = ring.size(), tip = (at + 1) % size;
      const std::int32_t a = ring[at % size], b = ring[tip], c = ring[(at + 2) % size];
      testsLeft -= size;
      if (IsEar(ring, mesh_.points[a], mesh_.points[b], mesh_.points[c], normal)) {
        AddTriangle(a, b, c);
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(tip));
        misses = 0;
      } else {
        // After a full turn without an ear, `misses` reaches the ring's size and the loop gives
        // up.
        at = tip;
        ++misses;
      }
    }
  }

  const Faces& faces_;
  std::vector<std::vector<std::pair<const Faces::Corner*, std::int32_t>>> written_;  // by point
  Mesh mesh_;
};

}  // namespace

Mesh Triangulate(Faces faces) {
  std::erase_if(faces.polygons, [](const Polygon& polygon) { return polygon.size() < 3; });
  MFVec3f normals;
  for (Polygon& polygon : faces.polygons) {
    // NormalOf and IsEar both take anticlockwise as the front, so this comes before either.
    if (!faces.anticlockwise) std::reverse(polygon.begin(), polygon.end());
    normals.push_back(NormalOf(polygon, faces.points));
  }
  FillInNormals(faces, normals);
  MeshWriter writer(faces);
  for (std::size_t face = 0; face < normals.size(); ++face) writer.Add(faces.polygons[face], normals[face]);
  return writer.Take();
}

}  // namespace korvo::mv3d
