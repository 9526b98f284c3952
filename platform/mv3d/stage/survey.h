#pragma once

#include "platform/mv3d/stage/frame.h"

namespace korvo::mv3d {

/** Flattens the scene as the camera sees it. The world, and each of the added nodes, is cut off where it has
 * used up its own allowance. */
Frame Survey(const MFNode& world, const MFNode& added, const Camera& camera);

/** What a Transform does to its children, kept until it changes. */
const Matrix& TransformMatrix(SceneNode& transform);
/** The level that an LOD at `place` shows to an eye at `eye`. */
std::ptrdiff_t LevelSeen(const SceneNode& lod, const Matrix& place, Vec3 eye);

/** Puts a Background's sky, ground and panorama behind everything, turned as `place`, where it is in the
 * world, says. */
void AddBackdrop(Frame& frame, SceneNode& background, const std::optional<Matrix>& place);
void AddFog(Frame& frame, const SceneNode& fog);

}  // namespace korvo::mv3d
