#pragma once

#include "platform/mv3d/stage/frame.h"

namespace korvo::mv3d {

/** Flattens the scene as the camera sees it. The world, and each of the added nodes, is cut off where it has
 * used up its own allowance. */
Frame Survey(const MFNode& world, const MFNode& added, const Camera& camera);

/** Where a node of the world is, also when a Switch or an LOD does not show it; nothing when it is not there.
 */
std::optional<Matrix> PlaceInWorld(const MFNode& world, const SceneNode& node);

/** Puts a Background's sky, ground and panorama behind everything, turned as the groups above it are. */
void AddBackdrop(Frame& frame, SceneNode& background, const MFNode& world);
void AddFog(Frame& frame, const SceneNode& fog);

}  // namespace korvo::mv3d
