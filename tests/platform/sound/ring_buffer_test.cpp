/*
 * Plays known bytes through a ring buffer and compares them with what a capture recorded, leaving
 * out silence. The capture is made before the buffer and read after the buffer's block has closed.
 * The last test runs without a sound system and only checks that the positions still move on.
 */
#include "platform/sound/ring_buffer.h"

#include <gtest/gtest.h>

#include "tests/support/eventually.h"
#include "tests/support/sound_capture.h"

namespace korvo::sound {
namespace {

constexpr int kRate = 11050;

/** No sample is silence, and the pattern does not divide any buffer's size. */
std::string Samples(size_t count) {
  // The bytes run from 1 to 101 and start again at 1, so the silence value 0x80, which is 128,
  // cannot occur.
  std::string samples;
  while (samples.size() < count) samples += static_cast<char>(1 + samples.size() % 101);
  return samples;
}

std::string WithoutSilence(std::string samples) {
  std::erase(samples, '\x80');
  return samples;
}

bool PlaysToItsEnd(const RingBuffer& ring) {
  return test::Eventually([&] { return ring.GetCurrentPosition().play == ring.GetCurrentPosition().write; });
}

TEST(RingBuffer, PlaysEverySampleOnceWhetherFewOrMoreThanItHolds) {
  // 3 bytes fit at once, while 9000 go in as 13 pieces of up to 700 through a buffer of 2000, so
  // writing wraps round its end and has to be retried until there is room.
  for (const size_t count : {3, 9000}) {
    const test::SoundCapture capture;
    const std::string samples = Samples(count);
    {
      RingBuffer ring(2000, kRate);
      ring.Play();
      for (size_t start = 0; start < count; start += 700) {
        ASSERT_TRUE(test::Eventually([&] { return ring.Write(samples.substr(start, 700)); }));
      }
      ASSERT_TRUE(PlaysToItsEnd(ring));
    }
    EXPECT_EQ(WithoutSilence(capture.Played()), samples);
  }
}

TEST(RingBuffer, RefusesWhatDoesNotFitAndDropsTheRestWhenStopped) {
  const test::SoundCapture capture;
  {
    RingBuffer ring(10, kRate);
    // Seven of ten bytes are taken, so four more do not fit. After Stop all ten places are free
    // again.
    EXPECT_TRUE(ring.Write("dropped"));
    EXPECT_FALSE(ring.Write("more"));
    ring.Stop();
    EXPECT_TRUE(ring.Write("0123456789"));
    ring.Play();
    ASSERT_TRUE(PlaysToItsEnd(ring));
  }
  EXPECT_EQ(WithoutSilence(capture.Played()), "0123456789");
}

TEST(RingBuffer, DoesNotWaitForADeviceThatIsNotThere) {
  const test::ScopedVariable driver("SDL_AUDIODRIVER", "none");
  EXPECT_FALSE(SoundSystem::Create());
  RingBuffer ring(10, kRate);
  ring.Write("abc");
  ring.Play();
  EXPECT_TRUE(PlaysToItsEnd(ring));
}

}  // namespace
}  // namespace korvo::sound
