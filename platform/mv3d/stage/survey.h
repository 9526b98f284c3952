#pragma once

#include "platform/mv3d/stage/frame.h"

namespace korvo::mv3d {

/** Flattens the scene as the camera sees it. The world, and each of the added nodes, is cut off where it has
 * used up its own allowance. */
Frame Survey(const MFNode& world, const MFNode& added, const Camera& camera);

/** Puts a Background's sky, ground and panorama behind everything. */
void AddBackdrop(Frame& frame, SceneNode& background);
void AddFog(Frame& frame, const SceneNode& fog);

}  // namespace korvo::mv3d
