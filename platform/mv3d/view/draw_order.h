#pragma once

#include "platform/mv3d/stage/frame.h"

namespace korvo::mv3d {

/** GL has eight lights, and one is the headlight. Unused places hold kNone. */
using LightSet = std::array<int, 7>;

struct Draw {
  const Drawn* shape;
  LightSet lights;
  bool translucent;
  float distance;
};

/** What the camera sees: first the opaque shapes, with like beside like, then the rest back to front. */
std::vector<Draw> DrawOrder(const Frame& frame);

}  // namespace korvo::mv3d
