#pragma once

#include "platform/mv3d/shape/mesh.h"

namespace korvo::mv3d {

/** Polygons over shared points, on their way to becoming a Mesh. */
struct Faces {
  struct Corner {
    std::int32_t point;  // must be in range
    Vec2 texturePoint = {};
    Color color = {1, 1, 1};
    Vec3 normal = {};  // worked out from the neighbouring faces when it is zero

    bool operator==(const Corner&) const = default;
  };

  MFVec3f points;
  std::vector<std::vector<Corner>> polygons;
  bool colored = false;
  bool anticlockwise = true;
  bool convex = true;
  bool solid = true;
  float creaseAngle = 0;
};

Mesh Triangulate(Faces faces);

}  // namespace korvo::mv3d
