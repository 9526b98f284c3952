#pragma once

#include "platform/mv3d/scene/scene_node.h"
#include "platform/mv3d/shape/mesh.h"

namespace korvo::mv3d {

/** The mesh of a geometry node, kept until the node changes. Round shapes get more sides the nearer they are:
 *  `nearness` is their scale over their distance. The work is taken off `trianglesLeft`.
 *
 *  Null when nothing can be drawn, or when the mesh is more than the frame or the node's realm can afford. */
MeshPtr MeshOf(SceneNode& geometry, float nearness, std::size_t& trianglesLeft);

// One for each type of geometry. They leave out whatever an index or a count puts out of range.

Mesh BuildBox(const SceneNode& node);
Mesh BuildCone(const SceneNode& node, int sides);
Mesh BuildCylinder(const SceneNode& node, int sides);
Mesh BuildSphere(const SceneNode& node, int sides);
Mesh BuildElevationGrid(const SceneNode& node);
Mesh BuildExtrusion(const SceneNode& node);
Mesh BuildFaceSet(const SceneNode& node);
Mesh BuildLineSet(const SceneNode& node);
Mesh BuildPointSet(const SceneNode& node);
Mesh BuildText(const SceneNode& node);

/** Adds a rectangle that shows a whole texture, and reaches `right` and `up` from its centre. */
void AddRectangle(Mesh& mesh, Vec3 right, Vec3 up, Vec3 center);

/** A band of the unit sphere for each pair of neighbouring angles, which rise from 0 at the bottom to pi. */
Mesh BuildGlobe(const MFFloat& angles, int sides);

/** The list in the node that a geometry's field holds; empty when that node is of another type. */
template <class List>
const List& ListOf(const SceneNode& geometry, std::string_view field, std::string_view type,
                   std::string_view list) {
  static const List kEmpty;
  const SceneNode* holder = geometry.Child(field, type);
  return holder ? holder->Get<List>(list) : kEmpty;
}

inline const MFVec3f& PointsOf(const SceneNode& geometry) {
  return ListOf<MFVec3f>(geometry, "coord", "Coordinate", "point");
}

}  // namespace korvo::mv3d
