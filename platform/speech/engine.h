#pragma once

#include <functional>
#include <string>

#include "platform/speech/script.h"

// eSpeak NG. Some texts crash it, such as a long run of letters between dots, and any member can send one. So
// each phrase is spoken by a process of its own, korvo-speech, and no voice is ever loaded into the client.

namespace korvo::speech {

/** The format of all speech: this many unsigned 8-bit mono samples a second. */
inline constexpr int kSamplesPerSecond = 11050;

/** The most that a sink is handed at once. */
inline constexpr size_t kLargestDelivery = 4096;

/** Where the engine's data lies, ending in "/". ESPEAK_DATA_PATH can name another place. */
std::string EngineDataDirectory();
bool IsEngineInstalled();

/** Takes the next samples, or none while the engine is busy; false breaks the speech off. */
using SampleSink = std::function<bool(std::string samples)>;

/** Speaks a phrase with one of the engine's languages, such as "de", and returns when it is done. False when
 *  the sink broke it off. A phrase that the engine fails on is cut short. Any thread. */
bool Synthesize(const std::string& language, const Phrase& phrase, const SampleSink& sink);

}  // namespace korvo::speech
