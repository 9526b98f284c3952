#include "platform/sound/audio_device.h"

#include <SDL.h>
#include <dlfcn.h>

namespace korvo::sound {
namespace {

constinit std::mutex g_audioMutex;

void IgnoreAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                       const char* /*format*/, ...) {}

/** On a machine without a sound card, ALSA would print eight lines for every sound. */
void QuietenAlsa() {
  using SetErrorHandler = int(decltype(&IgnoreAlsaMessage));
  auto* setHandler = reinterpret_cast<SetErrorHandler*>(dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) setHandler(IgnoreAlsaMessage);
}

}  // namespace

std::mutex& AudioSystemMutex() { return g_audioMutex; }

AudioDevice::AudioDevice(const SDL_AudioSpec& format) {
  const std::lock_guard lock(g_audioMutex);
  QuietenAlsa();
  // SIGINT and SIGTERM belong to the program, which shuts down in order on them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // SDL counts these starts, so its threads and its sound-server connection end with the last device.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  id_ = SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
  if (!isOpen()) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioDevice::~AudioDevice() {
  if (!isOpen()) return;
  const std::lock_guard lock(g_audioMutex);
  SDL_CloseAudioDevice(id_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace korvo::sound
