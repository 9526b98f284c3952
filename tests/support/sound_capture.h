#pragma once

#include <string>

#include "platform/os/files.h"
#include "tests/support/environment.h"

namespace korvo::test {

/** Makes a file the sound device for as long as it lives. Each opening of the device starts the file anew. */
class SoundCapture {
 public:
  /** The samples played, in the format that the device was opened with, silence included. */
  std::string Played() const { return os::ReadFile(file_).value_or(""); }

  /** Whether every sample of one of the shipped WAV files was played, in one piece. */
  bool HasPlayed(const std::string& wavFile) const {
    constexpr size_t kWavHeaderSize = 44;
    return Played().find(os::ReadFile(wavFile).value().substr(kWavHeaderSize)) != std::string::npos;
  }

 private:
  os::TemporaryDirectory directory_;
  std::string file_ = directory_.path() + "played.raw";
  ScopedVariable driver_{"SDL_AUDIODRIVER", "disk"};
  ScopedVariable output_{"SDL_DISKAUDIOFILE", file_};
};

}  // namespace korvo::test
