#pragma once

#include <cstdint>
#include <string_view>

namespace korvo {

// The bits of netReqAvList: what is asked for as soon as a scene is entered.
inline constexpr int32_t kAskForAvatarList = 1;
inline constexpr int32_t kAskForOwnAddress = 2;

/** The library-wide settings. Times are milliseconds. */
struct chiSettings {
  int32_t requestTimeout = 30'000;
  int32_t ringTimeout = 60'000;
  int32_t netReqAvList = 0;
  int32_t avatarHorizonCount = 8;
  int32_t avatarHorizonDelay = 5'000;
  int32_t avatarNetHorizonLeftDelay = 20'000;  // known to the tuning file, but without effect
  int32_t avatarHorizonLeftDelay = 15'000;     // likewise
  uint8_t maxNeighboursPP = 6;
  uint8_t maxDisappearsPP = 0;
  float yCoordRestriction = 327.0f;
};

inline constexpr char kTuningFileName[] = "pemra.ini";

/** The defaults, overridden by the "key value" lines of a tuning file. */
chiSettings chiParseTuning(std::string_view text);

}  // namespace korvo
