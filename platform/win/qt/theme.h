#pragma once

namespace korvo::win {

/** Gives every widget the program's look, in the colours of GetSysColor. */
void ApplyTheme();

}  // namespace korvo::win
