#pragma once

#include "platform/mv3d/stage/frame.h"

namespace korvo::mv3d {

/** Flattens the scene as the camera sees it. The world, and each of the added nodes, is cut off where it has
 * used up its own allowance. */
Frame Survey(const MFNode& world, const MFNode& added, const Camera& camera);

/** The nodes that a node holds, and where they are, seen by `viewer` from where it stands. With kShown only
 * those that it sees: the chosen choice of a Switch and the level of an LOD shown from there. A survey goes
 * down by this, and so does every search of the world, so that each finds a node where the other would. */
struct Below {
  enum Choices { kShown, kAll };
  std::span<const NodePtr> nodes;
  Matrix place;
};
Below NodesBelow(SceneNode& node, const Matrix& place, const Pose& viewer, Below::Choices choices);

/** Puts a Background's sky, ground and panorama behind everything, turned as `place`, where it is in the
 * world, says. */
void AddBackdrop(Frame& frame, SceneNode& background, const std::optional<Matrix>& place);
void AddFog(Frame& frame, const SceneNode& fog);

}  // namespace korvo::mv3d
