// korvo-speech: speaks the UTF-8 words on standard input, as samples on standard output. See "engine.h".

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "platform/os/strings.h"
#include "platform/speech/engine.h"
#include "platform/speech/resampler.h"

namespace korvo::speech {
namespace {

constexpr int kEngineBufferMs = 200;
constexpr espeak_PARAMETER kParameters[] = {espeakRATE, espeakPITCH, espeakRANGE};
constexpr size_t kFirstParameter = 2;

// The engine calls this from within espeak_ng_Synthesize, with null samples at the end. The event
// carries the resampler that Speak passed in. Flushing each time lets the client have the start
// before the rest is made, and a result of 1 makes the engine stop.
int OnSamples(short* samples, int count, espeak_EVENT* events) {
  if (samples == nullptr) return 0;
  auto& resampler = *static_cast<Resampler*>(events->user_data);
  const std::string output = resampler.Convert({samples, static_cast<size_t>(count)});
  const bool written = std::fwrite(output.data(), 1, output.size(), stdout) == output.size();
  return written && std::fflush(stdout) == 0 ? 0 : 1;
}

std::string ReadWords() {
  std::string words;
  // `byte` is an int, so that the byte 0xFF is not taken for the end of the input.
  for (int byte = std::getchar(); byte != EOF; byte = std::getchar()) words += static_cast<char>(byte);
  return words;
}

// The order matters: the path, the data found there, the output, then a voice. With synchronous
// output, synthesis returns when all samples have been handed over, so Speak can keep the
// resampler on its stack.
bool StartEngine(const char* voice) {
  espeak_ng_InitializePath(nullptr);
  return espeak_ng_Initialize(nullptr) == ENS_OK &&
         espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, kEngineBufferMs, nullptr) == ENS_OK &&
         espeak_ng_SetVoiceByName(voice) == ENS_OK;
}

bool Speak(const std::string& words) {
  Resampler resampler(espeak_ng_GetSampleRate(), kSamplesPerSecond);
  espeak_SetSynthCallback(OnSamples);
  // Without the flags for markup and phonemes, the engine takes everything as words.
  return espeak_ng_Synthesize(words.c_str(), words.size() + 1, 0, POS_CHARACTER, 0,
                              espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, &resampler) == ENS_OK;
}

int Run(std::span<char*> arguments) {
  if (arguments.size() != kFirstParameter + std::size(kParameters)) {
    std::fputs("usage: korvo-speech VOICE RATE PITCH RANGE (Korvo starts this program itself)\n", stderr);
    return EXIT_FAILURE;
  }
  // Other members must not be able to fill the disk with core files.
  const rlimit noCoreFile = {0, 0};
  setrlimit(RLIMIT_CORE, &noCoreFile);

  if (!StartEngine(arguments[1])) return EXIT_FAILURE;
  // `kParameters` has the order in which the client passes the values, from `kFirstParameter` on.
  // The final 0 makes each an absolute value.
  for (size_t index = 0; index < std::size(kParameters); ++index) {
    espeak_ng_SetParameter(kParameters[index], LeadingInt(arguments[kFirstParameter + index]), 0);
  }
  return Speak(ReadWords()) ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace
}  // namespace korvo::speech

int main(int count, char** arguments) { return korvo::speech::Run({arguments, static_cast<size_t>(count)}); }
