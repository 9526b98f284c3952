#pragma once

#include <string>

// Plays one WAV file at a time, in the background. Any thread may call these.

namespace korvo::sound {

/** Stops the sound that is playing and starts this one. False when the file is no readable WAV file.
 *  Without a sound device it succeeds, silently. */
bool PlayWavFile(const std::string& path);

/** Stops the sound that is playing, and returns once the device is closed. */
void StopWav();

/** Returns once the sound that is playing has ended. */
void WaitForWav();

}  // namespace korvo::sound
