#include "platform/speech/resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace korvo::speech {
namespace {

// Of the output rate. What lies above a half would come back as a whistle.
constexpr double kCutOff = 0.45;

// From a signed 16-bit sample to an unsigned 8-bit one, whose silence is the middle of its range.
constexpr double kSixteenToEightBits = 256;
constexpr long kEightBitSilence = 128;
constexpr long kEightBitHighest = 255;

char ToUnsigned8(double sample) {
  return static_cast<char>(
      std::clamp(std::lround(sample / kSixteenToEightBits) + kEightBitSilence, 0L, kEightBitHighest));
}

}  // namespace

Resampler::Resampler(int inputRate, int outputRate) : inputRate_(inputRate), outputRate_(outputRate) {
  using std::numbers::pi;
  const double band = 2 * kCutOff * outputRate / inputRate;
  for (size_t tap = 0; tap < kTaps; ++tap) {
    const double offset = static_cast<double>(tap) - (kTaps - 1) / 2.0;
    const double sinc = offset == 0 ? band : std::sin(pi * band * offset) / (pi * offset);
    const double window = std::cos(pi * offset / (kTaps + 1));
    lowPass_[tap] = sinc * window * window;
  }
}

double Resampler::Filter(double sample) {
  std::copy(history_.begin() + 1, history_.end(), history_.begin());
  history_.back() = sample;
  return std::inner_product(history_.begin(), history_.end(), lowPass_.begin(), 0.0);
}

std::string Resampler::Convert(std::span<const std::int16_t> samples) {
  std::string output;
  for (const std::int16_t sample : samples) {
    const double current = Filter(sample);
    for (phase_ += outputRate_; phase_ >= inputRate_;) {
      phase_ -= inputRate_;
      output += ToUnsigned8(std::lerp(current, previous_, static_cast<double>(phase_) / outputRate_));
    }
    previous_ = current;
  }
  return output;
}

}  // namespace korvo::speech
