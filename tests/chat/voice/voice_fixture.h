#pragma once

#include <gmock/gmock.h>

#include "chat/voice/voice_ctrl.h"
#include "tests/support/eventually.h"
#include "tests/support/listening.h"
#include "tests/support/session/client_fixture.h"
#include "tests/support/session/recording_views.h"
#include "tests/support/sound_capture.h"

namespace korvo::test {

/** A client with a voice control, in a world where members have voices. Its speakers are a file that takes
 *  the sound twenty times as fast as it would be heard. */
class VoiceTest : public ClientTest {
 protected:
  VoiceTest() {
    Settings().SetInt("[World Params]clientvoiceenable", 1);
    Settings().SetInt("[User]soundEnabled", 0);
  }

  /** Waits for work in real time, while the program's timers keep coming. */
  static bool Await(const std::function<bool()>& done) {
    return Eventually([&] {
      RunFor(std::chrono::milliseconds(1));
      return done();
    });
  }

  /** What the speakers get from now on, and have got since the last call. */
  std::string Listen() {
    Settle();
    EXPECT_TRUE(Await([this] { return !voice.IsSpeaking(); }));
    voice.SetVoiceActive(false);  // The device closes, and with it the file.
    std::string played = speakers.Played();
    voice.SetVoiceActive(true);
    return played;
  }

  static std::string Text(std::string_view key) { return Settings().GetString(key); }

  SoundCapture speakers;
  ScopedVariable fastForward{"SDL_DISKAUDIODELAY", "2"};
  CKorvoVoiceCtrl voice{&shell};
};

}  // namespace korvo::test
