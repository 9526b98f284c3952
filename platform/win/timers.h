#pragma once

namespace korvo::win {

/** Sends WM_TIMER for the timer that has been due longest. False when none is due. */
bool FireNextTimer();

}  // namespace korvo::win
