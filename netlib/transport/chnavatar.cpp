/*
 * Converts poses between floating-point units and their wire form, and interprets the attribute
 * word and request bits of an avatar. Values that the wire cannot hold are brought into range on
 * the way out, so the way back needs no checks.
 */
#include "netlib/transport/chnavatar.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace korvo {
namespace {

constexpr uint32_t kFirstRelayedType = 33;
constexpr uint32_t kLastRelayedType = 48;

constexpr float kHundred = 100.0f;
constexpr float kPi = 3.1415927f;
constexpr float kFullTurn = 6.2831855f;
constexpr double kHalfTurnDegrees = 180.0;
constexpr double kDegreesPerStep = 2.0;

// A hair under two, so that an angle that came from a whole step is not truncated to the step before.
constexpr float kStepDivisor = 1.9999999f;

uint8_t AngleSteps(float radians) {
  if (!std::isfinite(radians)) return 0;
  float reduced = std::fmod(radians, kFullTurn);
  if (reduced < 0) reduced += kFullTurn;
  // Adding a full turn to a tiny negative angle can round to exactly a full turn, which would give
  // step 180 instead of 0.
  if (reduced >= kFullTurn) reduced = 0;
  return static_cast<uint8_t>(reduced * kHalfTurnDegrees / kPi / kStepDivisor);
}

// Keeps the low byte of the hundredths: -1.0 becomes -100, travels as 156, and AxisComponent reads
// it back as -1.0.
uint8_t AxisByte(float component) { return static_cast<uint8_t>(chnavHundredths(component)); }
float AxisComponent(uint8_t byte) { return static_cast<int8_t>(byte) / kHundred; }
float Units(int32_t hundredths) { return static_cast<float>(hundredths / double{kHundred}); }

}  // namespace

int32_t chnavHundredths(float units) {
  if (std::isnan(units)) return 0;
  // Clamped before the cast, since converting an out-of-range value to an integer is undefined.
  return static_cast<int32_t>(std::clamp<double>(units * kHundred, INT32_MIN, INT32_MAX));
}

chnWirePose chnavToWire(const chnPose& pose) {
  return {{chnavHundredths(pose.x), chnavHundredths(pose.y), chnavHundredths(pose.z)},
          {AxisByte(pose.axisX), AxisByte(pose.axisY), AxisByte(pose.axisZ), AngleSteps(pose.angle)}};
}

chnPose chnavFromWire(const chnWirePose& wire) {
  const auto& [axisX, axisY, axisZ, steps] = wire.orientation;
  return {Units(wire.place[0]),
          Units(wire.place[1]),
          Units(wire.place[2]),
          AxisComponent(axisX),
          AxisComponent(axisY),
          AxisComponent(axisZ),
          static_cast<float>(steps * double{kPi} * kDegreesPerStep / kHalfTurnDegrees)};
}

bool chnavIsRelayedClient(const chnavAvatar& avatar) {
  return avatar.clientType() >= kFirstRelayedType && avatar.clientType() <= kLastRelayedType;
}

void chnavAvatar::MergeAttributeWord(uint32_t word) {
  hasNoCard = word & kAttributeNoCard;
  // The first word replaces the kAttributesUnknown marker, whose bits would otherwise mix in.
  // Later words can add bits but not clear them, so an ignored avatar stays ignored.
  attributeWord = (attributesKnown() ? attributeWord : 0) | (word & ~kAttributeNoCard);
}

bool chnavAvatar::TakeRequest(uint32_t bits) { return std::exchange(requests, requests & ~bits) & bits; }

}  // namespace korvo
