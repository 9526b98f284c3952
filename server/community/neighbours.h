#pragma once

#include "server/community/model.h"

namespace korvo::server {

/** Sends each member of the scene the positions that have changed within its horizon, if a round is due. */
void TellNeighbours(Scene& scene, std::uint32_t version, Outlet& outlet, Ticks now);

/** Reads "x,y,z,axis x,y,z,angle" in units and radians. An empty field is 0, but 1 for the axis's y. */
Pose ParsePose(std::string_view text);

}  // namespace korvo::server
