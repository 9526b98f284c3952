#include "platform/sound/audio_device.h"

#include <SDL.h>

#include <mutex>

namespace korvo::sound {
namespace {

constinit std::mutex g_audio_mutex;

}  // namespace

AudioDevice::AudioDevice(const SDL_AudioSpec& format) {
  const std::lock_guard lock(g_audio_mutex);
  // SIGINT and SIGTERM belong to the program, which shuts down in order on them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // SDL counts these starts, so its threads and its sound-server connection end with the last device.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  id_ = SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
  if (!is_open()) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioDevice::~AudioDevice() {
  if (!is_open()) return;
  const std::lock_guard lock(g_audio_mutex);
  SDL_CloseAudioDevice(id_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace korvo::sound
