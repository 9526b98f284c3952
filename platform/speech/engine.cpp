#include "platform/speech/engine.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <clocale>
#include <mutex>

#include "platform/os/files.h"
#include "platform/speech/resampler.h"

namespace korvo::speech {
namespace {

struct VoiceType {
  const char* variant;
  int pitch;
  int range;
};

constexpr VoiceType kVoices[kVoiceTypes] = {
    {"", 50, 50},           // default male
    {"+f4", 45, 60},        // full female
    {"+m3", 15, 40},        // full male
    {"+croak", 33, 50},     // aged male
    {"+m7", 68, 65},        // male
    {"+f5", 99, 80},        // child
    {"+grandma", 50, 50},   // aged female
    {"+f2", 70, 50},        // female
    {"+whisperf", 50, 50},  // whispering female
};

constexpr int kEngineBufferMs = 200;
constexpr char kSilence = '\x80';

constinit std::mutex g_engine_mutex;
bool g_started = false;

/** One call of `Synthesize`, as the engine's callback sees it. */
struct Output {
  const SampleSink& sink;
  Resampler resampler;
  bool wanted = true;

  void Deliver(std::string_view samples) {
    for (size_t start = 0; wanted && start < samples.size(); start += kLargestDelivery) {
      wanted = sink(std::string(samples.substr(start, kLargestDelivery)));
    }
  }
};

int OnSamples(short* samples, int count, espeak_EVENT* events) {
  auto& output = *static_cast<Output*>(events->user_data);
  if (samples != nullptr) output.Deliver(output.resampler.Convert({samples, static_cast<size_t>(count)}));
  return output.wanted ? 0 : 1;
}

bool SelectVoice(const std::string& language, const Voice& voice) {
  const VoiceType& type = kVoices[voice.type];
  if (espeak_ng_SetVoiceByName((language + type.variant).c_str()) != ENS_OK) return false;
  espeak_ng_SetParameter(espeakRATE, voice.rate, 0);
  espeak_ng_SetParameter(espeakPITCH, voice.pitch.value_or(type.pitch), 0);
  espeak_ng_SetParameter(espeakRANGE, voice.range.value_or(type.range), 0);
  return true;
}

}  // namespace

std::string EngineDataDirectory() {
  // Once the engine has started, its path is being read on another thread.
  if (!g_started) espeak_ng_InitializePath(nullptr);
  const char* path = nullptr;
  espeak_Info(&path);
  return os::AsDirectory(path);
}

bool IsEngineInstalled() { return os::FileExists(EngineDataDirectory() + "phontab"); }

bool StartEngine() {
  if (g_started) return true;
  espeak_ng_InitializePath(nullptr);
  const std::string locale = std::setlocale(LC_CTYPE, nullptr);
  g_started = espeak_ng_Initialize(nullptr) == ENS_OK &&
              espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, kEngineBufferMs, nullptr) == ENS_OK;
  std::setlocale(LC_CTYPE, locale.c_str());
  if (g_started) espeak_SetSynthCallback(OnSamples);
  return g_started;
}

bool Synthesize(const std::string& language, const Phrase& phrase, const SampleSink& sink) {
  const std::lock_guard lock(g_engine_mutex);
  Output output{sink, Resampler(espeak_ng_GetSampleRate(), kSamplesPerSecond)};
  if (!phrase.words.empty() && SelectVoice(language, phrase.voice)) {
    // Without the flags for markup and phonemes, the engine takes everything as words.
    espeak_ng_Synthesize(phrase.words.c_str(), phrase.words.size() + 1, 0, POS_CHARACTER, 0,
                         espeakCHARS_UTF8 | espeakENDPAUSE, nullptr, &output);
  }
  output.Deliver(std::string(phrase.pause_ms * kSamplesPerSecond / 1000, kSilence));
  return output.wanted;
}

}  // namespace korvo::speech
