#pragma once

#include <string>

// What happens to the settings before and after the lines of a world file.

namespace korvo::worldFile {

/** Gives the panels and the chat their built-in colours. */
void SetDefaultColors(bool write);

/** Forgets the previous world's protocol plug-in, voices and message, also in the profile file. */
void ResetWorldParams();

/** Returns to the place that was remembered before the page was reloaded, if that was asked for, and forgets
 *  it either way. */
void SwapInLastPlace();

/** Makes the place's addresses and the default avatar absolute. */
void ResolveAddresses(const std::string& configUrl);

}  // namespace korvo::worldFile
