#pragma once

#include <cstdint>
#include <mutex>

struct SDL_AudioSpec;

namespace korvo::sound {

/** Guards SDL's process-wide state, which has no lock of its own: starting it, opening and closing devices,
 * and its hints, which decoding a file reads. */
std::mutex& AudioSystemMutex();

/** An open output device. Every player of this layer opens its device through this class, on any thread. */
class AudioDevice {
 public:
  /** Opens the default output, paused, converting from `format` as needed. */
  explicit AudioDevice(const SDL_AudioSpec& format);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /** False on a machine without sound. */
  bool isOpen() const { return id_ != 0; }
  std::uint32_t id() const { return id_; }

 private:
  std::uint32_t id_ = 0;
};

}  // namespace korvo::sound
