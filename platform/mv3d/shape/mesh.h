#pragma once

#include <array>
#include <optional>

#include "platform/mv3d/scene/math.h"
#include "platform/mv3d/shape/picture.h"

namespace korvo::mv3d {

/** Geometry in the one form that is drawn, picked and walked on. Every index is in range, and each list of
 *  attributes is either empty or as long as `points`. Triangles face the side from which they run
 * anticlockwise. */
struct Mesh {
  enum class Primitive { kTriangles, kLines, kPoints };
  using Triangle = std::array<Vec3, 3>;

  struct Hit {
    float distance;
    Vec3 normal;
    Vec2 texturePoint;
  };

  Primitive primitive = Primitive::kTriangles;
  MFVec3f points;
  MFVec3f normals;
  MFVec2f texturePoints;
  MFColor colors;
  MFInt32 indices;
  bool solid = true;                         // never seen from behind
  std::shared_ptr<const Picture> lettering;  // of a Text, in place of any texture
  Sphere bounds;

  /** Works out the bounds, once the rest is complete. False for a mesh that is empty, or too large to reckon
   * with. */
  bool Finish();

  /** The nearest triangle along the ray; the backs of a solid count only with `eitherSide`. */
  std::optional<Hit> Intersect(const Ray& ray, bool eitherSide) const;

  /** Appends at least those triangles that reach into `region` once they are moved by `place`. */
  void CollectNear(const Matrix& place, const Sphere& region, std::vector<Triangle>& triangles) const;

 private:
  template <class Test, class Visit>
  void ForTriangles(Test mayMatter, Visit visit) const;
  std::optional<Hit> IntersectTriangle(std::size_t first, const Ray& ray, bool eitherSide) const;

  std::vector<Sphere> patches_;  // the bounds of runs of triangles, which lets a search skip most of them
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace korvo::mv3d
