/*
 * Reads a file on the caller's thread and leaves it in a single slot, `next_`, from which the
 * player's thread takes it, decodes it and queues it to a device. A newer file overwrites one that
 * still waits in the slot, and interrupts the one being played. `busy_` holds from the start of
 * the thread until it finds the slot empty, and is what Wait watches.
 */
#include "platform/sound/wav_player.h"

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/os/files.h"
#include "platform/sound/audio_device.h"

namespace korvo::sound {
namespace {

constexpr Uint16 kFramesPerBuffer = 512;
constexpr std::chrono::milliseconds kDrainCheckInterval{20};

struct Wav {
  SDL_AudioSpec format{};
  std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> samples{nullptr, SDL_FreeWAV};
  Uint32 size = 0;
};

std::optional<std::string> ReadWavFile(const std::string& path) {
  constexpr size_t kHeaderSize = 12;
  std::optional<std::string> file = os::ReadFile(path);
  const std::string_view header = file ? std::string_view(*file).substr(0, kHeaderSize) : "";
  // A WAV file names its form in bytes 8 to 11, which are the end of this header.
  if (!header.starts_with("RIFF") || !header.ends_with("WAVE")) return std::nullopt;
  return file;
}

std::optional<Wav> Decode(const std::string& file) {
  const std::lock_guard lock(AudioSystemMutex());
  Wav wav;
  Uint8* samples = nullptr;
  SDL_RWops* source = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  if (!SDL_LoadWAV_RW(source, /*freesrc=*/1, &wav.format, &samples, &wav.size)) return std::nullopt;
  wav.samples.reset(samples);
  wav.format.samples = kFramesPerBuffer;
  return wav;
}

/** Opening and closing a device takes a while, so a thread does it. The thread, and the device, are there
 * only while something plays. */
class Player {
 public:
  ~Player() {
    Play(std::nullopt);
    Wait();
    if (thread_.joinable()) thread_.join();
  }

  /** Replaces whatever plays; with nothing, by silence. */
  void Play(std::optional<std::string> file) {
    const std::lock_guard lock(mutex_);
    next_ = std::move(file);
    interrupted_ = true;
    changed_.notify_all();
    if (busy_ || !next_) return;
    // With `busy_` false, the old thread has left TakeNext for the last time and needs the mutex
    // no more, so joining it under the lock cannot hang.
    if (thread_.joinable()) thread_.join();
    busy_ = true;
    thread_ = std::thread([this] { Run(); });
  }

  void Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
  }

 private:
  void Run() {
    while (const std::optional<std::string> file = TakeNext()) {
      if (const std::optional<Wav> wav = Decode(*file)) PlayToEnd(*wav);
    }
    SDL_TLSCleanup();  // SDL frees what it keeps for a thread only when the thread is its own.
  }

  std::optional<std::string> TakeNext() {
    const std::lock_guard lock(mutex_);
    interrupted_ = false;
    // Finding the slot empty and clearing `busy_` happen under one lock. So a concurrent Play
    // either fills the slot in time or starts a new thread, and its file is not forgotten.
    busy_ = next_.has_value();
    changed_.notify_all();
    return std::exchange(next_, std::nullopt);
  }

  void PlayToEnd(const Wav& wav) {
    const AudioDevice device(wav.format);
    if (!device.isOpen() || SDL_QueueAudio(device.id(), wav.samples.get(), wav.size) != 0) return;
    SDL_PauseAudioDevice(device.id(), 0);
    // A device that has gone may never drain its queue, so its status ends the loop as well.
    while (SDL_GetQueuedAudioSize(device.id()) > 0 &&
           SDL_GetAudioDeviceStatus(device.id()) == SDL_AUDIO_PLAYING) {
      std::unique_lock lock(mutex_);
      if (changed_.wait_for(lock, kDrainCheckInterval, [this] { return interrupted_; })) return;
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::string> next_;
  bool interrupted_ = false;
  bool busy_ = false;
  std::thread thread_;
};

Player& ThePlayer() {
  static Player player;
  return player;
}

}  // namespace

bool PlayWavFile(const std::string& path) {
  std::optional<std::string> file = ReadWavFile(path);
  const bool loaded = file.has_value();
  // With an unreadable file this passes on nothing, which still stops the sound that was playing.
  ThePlayer().Play(std::move(file));
  return loaded;
}

void StopWav() {
  ThePlayer().Play(std::nullopt);
  ThePlayer().Wait();
}

void WaitForWav() { ThePlayer().Wait(); }

}  // namespace korvo::sound
