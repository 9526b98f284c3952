#pragma once

namespace korvo {

/** Where something stands in the world, and how it is turned: about an axis, by an angle in radians. */
struct WorldPose {
  float x = 0;
  float y = 0;
  float z = 0;
  float axisX = 0;
  float axisY = 1;
  float axisZ = 0;
  float angle = 0;

  bool operator==(const WorldPose&) const = default;
};

}  // namespace korvo
