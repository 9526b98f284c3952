#pragma once

#include <string_view>

namespace korvo {

/** The control's version and date. World files compare it as a text, so its form must never change. */
inline constexpr std::string_view kVersionText = "4.400 Dec  5 2000";

}  // namespace korvo
