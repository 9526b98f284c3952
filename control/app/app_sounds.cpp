// The application object's sounds.

#include "control/app/app.h"
#include "control/app/settings.h"
#include "control/app/trace.h"
#include "platform/os/program.h"
#include "platform/sound/wav_player.h"

namespace korvo {
namespace {

/** In the order of `AppSound`. */
constexpr const char* kSoundFiles[] = {"init.wav",     "exit.wav",     "error.wav",    "beam1.wav",
                                       "beam2.wav",    "chatwait.wav", "chatring.wav", "cardwait.wav",
                                       "cardring.wav", "default.wav"};

std::string FallbackSound() { return os::DataDirectory() + "resources/sounds/" + kSoundFiles[kSoundDefault]; }

}  // namespace

void CKorvoApp::InitialiseSoundFiles() {
  // Both settings and the file name are joined without separators, so the directory texts have to
  // bring their own slashes.
  const std::string directory =
      settings_->GetString("[User]localDirectory") + settings_->GetString("[User]soundDiretory");
  soundFiles_.clear();
  for (const char* name : kSoundFiles) soundFiles_.push_back(directory + name);
  TraceMessage("CKorvoApp::InitialiseSoundFiles()\n");
}

bool CKorvoApp::PlaySoundFile(int index) {
  // Before InitialiseSoundFiles has run the list is empty, and the upper bound then turns every
  // index away.
  if (settings_ == nullptr || index < 0 || index >= std::ssize(soundFiles_)) return false;
  if (settings_->GetInt("[User]soundEnabled") == 0) return false;

  const std::string& file = soundFiles_[index];
  if (layout_ != nullptr && layout_->PlayBrowserSound(file)) return true;
  // The right side runs only if the file could not be played; default.wav from the data directory
  // then stands in for it.
  return sound::PlayWavFile(file) || sound::PlayWavFile(FallbackSound());
}

}  // namespace korvo
