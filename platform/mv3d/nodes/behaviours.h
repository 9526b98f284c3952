#pragma once

#include "platform/mv3d/scene/scene_node.h"
#include "platform/mv3d/shape/picture.h"

namespace korvo::mv3d {

/** The DEF name under which a world offers its link to the community. */
inline constexpr std::string_view kZoneName = "SharedZone";

/** The behaviour of a built-in node; null for one that only holds values. */
std::unique_ptr<Behaviour> MakeBehaviour(SceneNode& node);

std::unique_ptr<Behaviour> MakeInline(SceneNode& node);
std::unique_ptr<Behaviour> MakeInterpolator(SceneNode& node);
std::unique_ptr<Behaviour> MakeScript(SceneNode& node);
std::unique_ptr<Behaviour> MakeTimeSensor(SceneNode& node);

/** What a URL field of an ImageTexture or a Background has loaded; null until then. */
std::shared_ptr<const Picture> LoadedPicture(const SceneNode& node, std::string_view field);

}  // namespace korvo::mv3d
