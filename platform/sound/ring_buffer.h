#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/win/object.h"

namespace korvo::sound {

/** Unsigned 8-bit mono samples, appended at one cursor and played in real time from the other.
 *
 *  The device is open only around the time that something plays, and a thread opens and closes it, so no
 *  call here waits for it. If it cannot be opened, or goes away, the samples count as played. */
class RingBuffer {
 public:
  /** Bytes since the buffer was made; the place in the ring is that modulo its size. */
  struct Cursors {
    std::uint64_t play = 0;
    std::uint64_t write = 0;
  };

  RingBuffer(std::size_t size, int samplesPerSecond);
  ~RingBuffer();

  Cursors GetCurrentPosition() const;
  /** How many bytes can be written without touching one that has yet to be played. */
  std::size_t GetFreeSpace() const;
  /** False, with nothing written, when the samples do not fit. */
  bool Write(std::string_view samples);

  /** Plays all that is written until `Stop`, and silence whenever the cursors meet. */
  void Play();
  /** Drops what has not been played. */
  void Stop();

 private:
  class Ring;
  std::unique_ptr<Ring> ring_;
};

/** Access to the machine's sound output, which several components can share. */
class SoundSystem : public virtual IUnknown {
 public:
  /** Null on a machine without a usable sound device. */
  static ComPtr<SoundSystem> Create();

  std::unique_ptr<RingBuffer> CreateSoundBuffer(std::size_t size, int samplesPerSecond) const {
    return std::make_unique<RingBuffer>(size, samplesPerSecond);
  }
};

}  // namespace korvo::sound
