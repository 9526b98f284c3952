#pragma once

#include <functional>
#include <string>

#include "platform/speech/script.h"

// eSpeak NG. There is one engine in the process, and nothing of it is loaded before `StartEngine`.

namespace korvo::speech {

/** The format of all speech: this many unsigned 8-bit mono samples a second. */
inline constexpr int kSamplesPerSecond = 11050;

/** The most that a sink is handed at once. */
inline constexpr size_t kLargestDelivery = 4096;

/** Where the engine's data lies, ending in "/". ESPEAK_DATA_PATH can name another place. */
std::string EngineDataDirectory();
bool IsEngineInstalled();

/** False when the engine's data is unusable. Call it on the user-interface thread: loading changes the
 *  process's locale for a moment. */
bool StartEngine();

/** Takes the next samples; false breaks the speech off. */
using SampleSink = std::function<bool(std::string samples)>;

/** Speaks a phrase with one of the engine's languages, such as "de", and returns when it is done. False when
 *  the sink broke it off. Any thread, once the engine has started. */
bool Synthesize(const std::string& language, const Phrase& phrase, const SampleSink& sink);

}  // namespace korvo::speech
