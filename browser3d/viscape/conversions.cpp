/*
 * Converts poses and triggers between the model's form and the browser's. Coordinates become whole
 * wire units, and angles become degrees, with 3.1415 as half a turn. The lift is added on the way
 * to the browser only; heights that come back are taken as they are.
 */
#include "browser3d/viscape/conversions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/os/strings.h"

namespace korvo {
namespace {

using Limits = std::numeric_limits<std::int32_t>;

/** What the browser is given stands this much higher, in its own units. */
constexpr std::int32_t kLift = 200;

constexpr double kDegreesPerHalfTurn = 180;
constexpr double kDegreesPerTurn = 360;

std::int32_t ToWire(float coordinate) { return RoundToInt(coordinate / viscape::kWireUnit); }
float FromWire(std::int32_t coordinate) { return static_cast<float>(coordinate * viscape::kWireUnit); }

// More than half a turn becomes a negative heading: 4.71225 is 270 degrees, which gives -90.
// Negative angles are only scaled.
float ToHeading(float angle) {
  const double degrees = kDegreesPerHalfTurn * angle / kViscapeHalfTurn;
  return static_cast<float>(degrees > kDegreesPerHalfTurn ? degrees - kDegreesPerTurn : degrees);
}

// Headings from -180 up keep their sign, so 90 gives 1.57075 and -90 gives -1.57075. Lower ones
// gain a full turn: -270 gives 1.57075 as well.
float ToAngle(float heading) {
  const double shifted = heading * kViscapeHalfTurn / kDegreesPerHalfTurn + kViscapeHalfTurn;
  return static_cast<float>(shifted < 0 ? shifted + kViscapeHalfTurn : shifted - kViscapeHalfTurn);
}

}  // namespace

std::int32_t RoundToInt(double value) {
  if (std::isnan(value)) return 0;
  const double whole = std::trunc(value);
  // 2.5 becomes 3, but -2.7 becomes -2, since its difference from the whole part is negative.
  const double rounded = value - whole >= 0.5 ? whole + 1 : whole;
  // Clamped while still a double, because converting a value that does not fit is undefined.
  return static_cast<std::int32_t>(std::clamp<double>(rounded, Limits::min(), Limits::max()));
}

viscape::Placement ToPlacement(const WorldPose& pose) {
  return {.x = ToWire(pose.x),
          .y = std::min(ToWire(pose.y), Limits::max() - kLift) + kLift,
          .z = ToWire(pose.z),
          .heading = ToHeading(pose.angle)};
}

WorldPose ToWorldPose(const viscape::Placement& placement) {
  return {.x = FromWire(placement.x),
          .y = FromWire(placement.y),
          .z = FromWire(placement.z),
          .angle = ToAngle(placement.heading)};
}

std::string MakeTriggerEntry(const std::string& name, std::int32_t value) {
  return Format("%s%c%d%c%d", name.c_str(), kTriggerSeparator, kIntegerTrigger, kTriggerSeparator, value);
}

}  // namespace korvo
