/*
 * Measures how long captured speech lasts and how high its voice is. The length is what is left
 * once silent bytes are trimmed from both ends. For the pitch, each frame that is loud enough is
 * compared with itself at growing lags, and the median of the periods found is turned into Hz.
 */
#include "tests/support/listening.h"

#include <algorithm>
#include <vector>

#include "platform/os/strings.h"

namespace korvo::test {
namespace {

constexpr int kRate = 11050;
constexpr int kFrame = 300;
constexpr int kShortestPeriod = kRate / 500;
constexpr int kLongestPeriod = kRate / 55;
constexpr long kAudibleEnergy = kFrame * 25;

long Correlation(const char* frame, int lag) {
  long sum = 0;
  for (int i = 0; i < kFrame; ++i) {
    sum +=
        (static_cast<unsigned char>(frame[i]) - 128L) * (static_cast<unsigned char>(frame[i + lag]) - 128L);
  }
  return sum;
}

/** The shortest lag at which the frame repeats itself well; 0 if there is none. */
int PeriodOf(const char* frame, long energy) {
  int period = 0;
  long best = energy * 6 / 10;
  for (int lag = kShortestPeriod; lag <= kLongestPeriod; ++lag) {
    const long likeness = Correlation(frame, lag);
    // A voice also matches itself at multiples of its period. Once 50 is found, a lag of 76 or
    // more has to reach 1.2 times the best likeness to replace it.
    const bool isMultiple = period != 0 && lag > period * 3 / 2 && likeness < best * 12 / 10;
    if (likeness > best && !isMultiple) {
      best = likeness;
      period = lag;
    }
  }
  return period;
}

}  // namespace

double SecondsOfSpeech(std::string_view samples) {
  // A device that was opened for 16-bit samples leaves zeros.
  constexpr std::string_view kSilence("\x80\0", 2);
  return static_cast<double>(Trim(samples, kSilence).size()) / kRate;
}

int PitchOf(std::string_view samples) {
  std::vector<int> periods;
  size_t audible = 0;
  // Correlation reads up to 300 + 200 samples from the start of a frame, so a shorter rest is left
  // out.
  for (; samples.size() > kFrame + kLongestPeriod; samples.remove_prefix(kFrame)) {
    const long energy = Correlation(samples.data(), 0);
    if (energy < kAudibleEnergy) continue;
    ++audible;
    if (const int period = PeriodOf(samples.data(), energy)) periods.push_back(period);
  }
  // Of 8 audible frames, at least 3 need a period. With no audible frame, 0 <= 0 returns before
  // the empty list is indexed.
  if (periods.size() <= audible / 4) return 0;
  std::ranges::sort(periods);
  return kRate / periods[periods.size() / 2];
}

}  // namespace korvo::test
