/*
 * Keeps samples in a ring that callers fill, SDL's audio thread empties, and a thread of the
 * ring's own serves by opening and closing the device. One mutex guards the cursors and flags that
 * the three share, and callers steer by changing these and notifying the condition variable. The
 * ring's thread sleeps until playback is on with samples unread, then keeps the device until
 * playback stops or the device fails.
 */
#include "platform/sound/ring_buffer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/sound/audio_device.h"

namespace korvo::sound {
namespace {

constexpr Uint8 kSilence = 0x80;
constexpr Uint16 kFramesPerBuffer = 512;
// Closing a device takes the time of two buffers, so the one that only tests for sound has short ones.
constexpr SDL_AudioSpec kProbeFormat = {.freq = 44100, .format = AUDIO_S16SYS, .channels = 1, .samples = 128};
constexpr std::chrono::milliseconds kDeviceCheckInterval{200};
// The last samples are still on their way to the speakers when the play cursor has passed them.
constexpr std::chrono::milliseconds kLinger{500};

}  // namespace

class RingBuffer::Ring {
 public:
  Ring(std::size_t size, int samplesPerSecond)
      : size_(size),
        bytes_(new Uint8[size]),  // Left unfilled, so that it takes no memory in a silent session.
        format_{.freq = samplesPerSecond,
                .format = AUDIO_U8,
                .channels = 1,
                .samples = kFramesPerBuffer,
                .callback = &Ring::OnSamplesWanted,
                .userdata = this} {}

  // The thread needs the mutex to see the flags, so it is released before the join. Clearing
  // `playing_` ends KeepOpen's first wait, and `ending_` its linger and the loop in Run.
  ~Ring() {
    {
      const std::lock_guard lock(mutex_);
      ending_ = true;
      playing_ = false;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  Cursors GetCursors() const {
    const std::lock_guard lock(mutex_);
    return cursors_;
  }

  // The cursors only grow, so their difference is what waits to be played. With a size of 1000,
  // write at 1300 and play at 900, 600 bytes are free and the next goes to place 300.
  std::size_t GetFreeSpace() const {
    const Cursors cursors = GetCursors();
    return size_ - (cursors.write - cursors.play);
  }

  bool Write(std::string_view samples) {
    // Until the lock is taken, the audio thread can only add to the free space. A second writer
    // could use it up, so writes must not overlap.
    if (samples.size() > GetFreeSpace()) return false;
    const std::lock_guard lock(mutex_);
    for (const char sample : samples) bytes_[cursors_.write++ % size_] = static_cast<Uint8>(sample);
    changed_.notify_all();
    return true;
  }

  void Play() {
    const std::lock_guard lock(mutex_);
    playing_ = true;
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    changed_.notify_all();
  }

  void Stop() {
    const std::lock_guard lock(mutex_);
    playing_ = false;
    cursors_.play = cursors_.write;
    changed_.notify_all();
  }

 private:
  // Closing a device waits for this callback, which waits for `mutex_`, so the device must never
  // be closed with that mutex held.
  static void OnSamplesWanted(void* self, Uint8* output, int length) {
    auto& ring = *static_cast<Ring*>(self);
    const std::lock_guard lock(ring.mutex_);
    std::generate_n(output, length, [&ring] {
      return ring.HasWork() ? ring.bytes_[ring.cursors_.play++ % ring.size_] : kSilence;
    });
  }

  bool HasWork() const { return playing_ && cursors_.play != cursors_.write; }

  void Run() {
    while (AwaitWork()) {
      const AudioDevice device(format_);
      if (device.isOpen()) SDL_PauseAudioDevice(device.id(), 0);
      // Skipping keeps AwaitWork from finding the same samples again at once and reopening a
      // failed device without end. The next write brings a new attempt.
      if (!device.isOpen() || !KeepOpen(device)) SkipUnplayed();
    }
    SDL_TLSCleanup();
  }

  bool AwaitWork() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return ending_ || HasWork(); });
    return !ending_;
  }

  /** Returns once the device is no longer needed; false if it failed before that. */
  bool KeepOpen(const AudioDevice& device) {
    while (SDL_GetAudioDeviceStatus(device.id()) == SDL_AUDIO_PLAYING) {
      std::unique_lock lock(mutex_);
      if (changed_.wait_for(lock, kDeviceCheckInterval, [this] { return !playing_; })) {
        // A Play during this wait goes on with the device that is already open.
        changed_.wait_for(lock, kLinger, [this] { return ending_ || playing_; });
        if (!playing_) return true;
      }
    }
    return false;
  }

  void SkipUnplayed() {
    const std::lock_guard lock(mutex_);
    cursors_.play = cursors_.write;
  }

  const std::size_t size_;
  const std::unique_ptr<Uint8[]> bytes_;
  const SDL_AudioSpec format_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  Cursors cursors_;
  bool playing_ = false;
  bool ending_ = false;
  std::thread thread_;
};

RingBuffer::RingBuffer(std::size_t size, int samplesPerSecond)
    : ring_(std::make_unique<Ring>(size, samplesPerSecond)) {}

RingBuffer::~RingBuffer() = default;

RingBuffer::Cursors RingBuffer::GetCurrentPosition() const { return ring_->GetCursors(); }

std::size_t RingBuffer::GetFreeSpace() const { return ring_->GetFreeSpace(); }

bool RingBuffer::Write(std::string_view samples) { return ring_->Write(samples); }

void RingBuffer::Play() { ring_->Play(); }

void RingBuffer::Stop() { ring_->Stop(); }

ComPtr<SoundSystem> SoundSystem::Create() {
  return AudioDevice(kProbeFormat).isOpen() ? MakeObject<SoundSystem>() : nullptr;
}

}  // namespace korvo::sound
