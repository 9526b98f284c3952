/*
 * Reads settings from text, line by line, on top of built-in defaults. Each line is searched for
 * the names in a fixed table, and the number after the name is converted to the type of the
 * setting paired with it. Lines that start with # or hold no known name change nothing, and a
 * later line overrides an earlier one.
 */
#include "netlib/api/tuning.h"

#include <algorithm>
#include <variant>

#include "platform/os/strings.h"

namespace korvo {
namespace {

constexpr size_t kLongestLine = 255;

struct TuningKey {
  std::string_view name;
  std::variant<int32_t chiSettings::*, uint8_t chiSettings::*, float chiSettings::*> setting;
};

// A line's key is the first of these that occurs anywhere in it.
constexpr TuningKey kKeys[] = {
    {"avatarHorizonDelay", &chiSettings::avatarHorizonDelay},
    {"avatarHorizonCount", &chiSettings::avatarHorizonCount},
    {"avatarNetHorizonLeftDelay", &chiSettings::avatarNetHorizonLeftDelay},
    {"avatarHorizonLeftDelay", &chiSettings::avatarHorizonLeftDelay},
    {"maxNeighboursPP", &chiSettings::maxNeighboursPP},
    {"maxDisappearsPP", &chiSettings::maxDisappearsPP},
    {"yCoordRestriction", &chiSettings::yCoordRestriction},
    {"netReqAvList", &chiSettings::netReqAvList},
};

void Store(std::string_view text, int32_t& setting) { setting = LeadingInt(text); }
// Values beyond a byte wrap around: 300 is stored as 44.
void Store(std::string_view text, uint8_t& setting) { setting = static_cast<uint8_t>(LeadingInt(text)); }
void Store(std::string_view text, float& setting) { setting = static_cast<float>(LeadingDouble(text)); }

void ApplyLine(std::string_view line, chiSettings& settings) {
  if (line.starts_with('\r')) line.remove_prefix(1);
  if (line.starts_with('#')) return;
  for (const TuningKey& key : kKeys) {
    const size_t at = line.find(key.name);
    if (at == std::string_view::npos) continue;
    std::visit([&](auto setting) { Store(line.substr(at + key.name.size()), settings.*setting); },
               key.setting);
    return;
  }
}

}  // namespace

chiSettings chiParseTuning(std::string_view text) {
  chiSettings settings;
  // Each piece includes its newline and has at most 255 bytes. Without a newline, find gives npos,
  // the limit of 254 wins and substr stops at the end of the text, so every pass removes at least
  // one byte.
  while (!text.empty()) {
    // An overlong line is taken in pieces, each as a line of its own.
    const std::string_view line = text.substr(0, std::min(text.find('\n'), kLongestLine - 1) + 1);
    ApplyLine(line, settings);
    text.remove_prefix(line.size());
  }
  return settings;
}

}  // namespace korvo
