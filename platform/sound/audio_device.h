#pragma once

#include <cstdint>

struct SDL_AudioSpec;

namespace korvo::sound {

/** An open output device. Every player of this layer opens its device through this class, because SDL lets
 * only one thread at a time start its audio system or open and close a device. */
class AudioDevice {
 public:
  /** Opens the default output, paused, converting from `format` as needed. */
  explicit AudioDevice(const SDL_AudioSpec& format);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /** False on a machine without sound. */
  bool is_open() const { return id_ != 0; }
  std::uint32_t id() const { return id_; }

 private:
  std::uint32_t id_ = 0;
};

}  // namespace korvo::sound
