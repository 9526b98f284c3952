#pragma once

#include <cstdint>
#include <limits>

#include "platform/os/strings.h"

namespace korvo::server {

inline constexpr int kDecimal = 10;
inline constexpr int kHexadecimal = 16;

/** The unsigned 32-bit number that is the whole of the text. */
inline std::optional<std::uint32_t> ParseNumber(std::string_view text, int base = kDecimal) {
  const std::int64_t value = ParseInt(text, base).value_or(-1);
  if (value < 0 || value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

}  // namespace korvo::server
