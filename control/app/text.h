#pragma once

#include <string>
#include <string_view>

#include "platform/os/strings.h"

namespace korvo {

/** The interface text of a settings key with "%1", and "%2", filled in. User-interface thread only. */
std::string FormatSetting(std::string_view key, std::string_view insert);
std::string FormatSetting(std::string_view key, std::string_view insert1, std::string_view insert2);

}  // namespace korvo
