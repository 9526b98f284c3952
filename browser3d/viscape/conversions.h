#pragma once

#include <string>

#include "platform/viscape/protocol.h"
#include "session/world_pose.h"

// Between the model's poses and triggers and those of the Viscape browser.

namespace korvo {

/** Half a turn, as all members of a Viscape world reckon it. */
inline constexpr double kViscapeHalfTurn = 3.1415;

/** Rounds a positive number and only cuts a negative one. One that is out of range is clamped; NaN is 0. */
std::int32_t RoundToInt(double value);

/** The axis plays no part: the browser turns things about the vertical only. */
viscape::Placement ToPlacement(const WorldPose& pose);
WorldPose ToWorldPose(const viscape::Placement& placement);

/** A trigger travels between members as its name, type and value, with this between them. */
inline constexpr char kTriggerSeparator = '\r';
/** The only type that the browser has. */
inline constexpr int kIntegerTrigger = 8;

std::string MakeTriggerEntry(const std::string& name, std::int32_t value);

}  // namespace korvo
