#pragma once

#include <string_view>

// Measures captured speech: unsigned 8-bit mono samples, 11,050 a second.

namespace korvo::test {

/** From the first sound to the last; 0 for silence. */
double SecondsOfSpeech(std::string_view samples);

/** The median pitch in Hz; 0 for a whisper, which has none. */
int PitchOf(std::string_view samples);

}  // namespace korvo::test
