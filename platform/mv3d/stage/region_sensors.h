#pragma once

#include "platform/mv3d/stage/frame.h"

namespace korvo::mv3d {

/** Makes ProximitySensors and VisibilitySensors report the viewer. */
class RegionSensors {
 public:
  void Update(const Frame& frame);

 private:
  MFNode active_;
};

}  // namespace korvo::mv3d
