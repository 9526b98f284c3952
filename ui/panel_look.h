#pragma once

#include "platform/win/types.h"

namespace korvo {

/** Whether the world wants a narrow bar and flat tabs in its panel colours. */
bool IsPlainLook();

/** A colour that the world left open becomes the system's, for this run. */
COLORREF PanelBackColour();
COLORREF PanelTextColour();

}  // namespace korvo
