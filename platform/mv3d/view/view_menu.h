#pragma once

#include "platform/win/wnd.h"

namespace korvo::mv3d {

class Stage;

/** Shows the browser's own menu at a point of the screen, and does what is chosen. */
void RunViewMenu(Stage& stage, CWnd& owner, CPoint point);

}  // namespace korvo::mv3d
