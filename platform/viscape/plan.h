#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/os/clock.h"
#include "platform/viscape/protocol.h"

namespace korvo::viscape {

/** A point on the ground and a direction, in the world's units and in degrees. */
struct Spot {
  double x = 0;
  double z = 0;
  double heading = 0;

  /** So far ahead, or behind for a negative distance. */
  Spot Ahead(double distance) const;
  /** Here, facing `other`. */
  Spot Facing(const Spot& other) const;
  double DistanceTo(const Spot& other) const;
};

struct Marker {
  Spot spot;
  bool shown = false;
  std::optional<int> gesture;
  os::Ticks gestureEnd = 0;
};

/** The one trigger that the plan has a thing for: a lamp, lit by any value but 0. */
inline constexpr std::string_view kLampTrigger = "lamp";
inline constexpr Spot kLampSpot = {3, 2};

/** A place as seen from above, with the viewer in the middle, +x to the right and +z downwards. */
struct Plan {
  std::string world;  ///< empty while there is none
  Spot viewer = {0, 5, 180};
  std::map<EntityId, Marker> markers;
  bool lampLit = false;
  std::string lastTrigger;  ///< as it is shown

  CPoint PointOf(const Spot& spot, const CRect& area) const;
  Spot SpotAt(CPoint point, const CRect& area) const;
  /** The uppermost shown marker there, or 0. */
  EntityId MarkerAt(CPoint point, const CRect& area) const;
  bool IsLampAt(CPoint point, const CRect& area) const;

  void Draw(CDC& dc, const CRect& area, const std::function<std::string(EntityId)>& nameOf) const;
};

}  // namespace korvo::viscape
