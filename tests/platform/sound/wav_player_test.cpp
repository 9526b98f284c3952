/*
 * Plays shipped and damaged sound files and checks, by a capture or by the return value, what
 * became of them. PlayWavFile returns while the sound is still playing, so a test that wants the
 * whole sound calls WaitForWav before it looks at the capture.
 */
#include "platform/sound/wav_player.h"

#include <gtest/gtest.h>

#include "platform/os/program.h"
#include "tests/support/sound_capture.h"

namespace korvo::sound {
namespace {

std::string Shipped(const std::string& name) { return os::DataDirectory() + "resources/sounds/" + name; }

TEST(WavPlayer, ANewSoundCutsOffTheOldOneAndIsHeardWhole) {
  const test::SoundCapture capture;
  ASSERT_TRUE(PlayWavFile(Shipped("chatring.wav")));
  ASSERT_TRUE(PlayWavFile(Shipped("error.wav")));
  WaitForWav();
  EXPECT_TRUE(capture.HasPlayed(Shipped("error.wav")));
  EXPECT_FALSE(capture.HasPlayed(Shipped("chatring.wav")));
}

TEST(WavPlayer, StopEndsASoundEarly) {
  const test::SoundCapture capture;
  // The delay slows SDL's disk driver, so that the sound cannot have run to its end before StopWav
  // is called.
  const test::ScopedVariable slowDevice("SDL_DISKAUDIODELAY", "200");
  ASSERT_TRUE(PlayWavFile(Shipped("chatring.wav")));
  StopWav();
  EXPECT_FALSE(capture.HasPlayed(Shipped("chatring.wav")));
}

TEST(WavPlayer, AFileThatBreaksOffPlaysNothing) {
  const test::SoundCapture capture;
  const os::TemporaryDirectory files;
  os::WriteFile(files.path() + "damaged.wav", "RIFF....WAVEfmt ");
  // The file ends right after the name of its format chunk. The return value is left open; what
  // counts is that no sample is played.
  PlayWavFile(files.path() + "damaged.wav");
  WaitForWav();
  EXPECT_EQ(capture.Played(), "");
}

TEST(WavPlayer, AMissingDeviceIsSilenceButABadFileIsAFailure) {
  const test::ScopedVariable noDevice("SDL_AUDIODRIVER", "absent");
  const os::TemporaryDirectory files;
  // The file begins with RIFF like a sound but holds the type AVI, so its ending alone must not
  // decide.
  os::WriteFile(files.path() + "film.wav", "RIFF....AVI LIST");

  EXPECT_TRUE(PlayWavFile(Shipped("error.wav")));
  EXPECT_FALSE(PlayWavFile(files.path() + "film.wav"));
  EXPECT_FALSE(PlayWavFile(files.path() + "missing.wav"));
  WaitForWav();
}

}  // namespace
}  // namespace korvo::sound
