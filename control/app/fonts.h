#pragma once

#include <string_view>

#include "platform/win/drawing.h"

namespace korvo {

/** The system's font with the face and size of the settings `prefix` + "Name" and `prefix` + "Size", where
 * the prefix is for example "[Fonts]listFont". The size, in points, is the height of a whole line. */
LOGFONT FaceAndSizeFromSettings(std::string_view prefix);

}  // namespace korvo
