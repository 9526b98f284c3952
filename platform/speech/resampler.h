#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace korvo::speech {

/** Turns a stream of signed 16-bit samples into unsigned 8-bit ones at a lower rate. */
class Resampler {
 public:
  Resampler(int inputRate, int outputRate);

  /** The result does not depend on how the stream is cut into calls. */
  std::string Convert(std::span<const std::int16_t> samples);

 private:
  static constexpr size_t kTaps = 31;

  double Filter(double sample);

  int inputRate_;
  int outputRate_;
  std::array<double, kTaps> lowPass_{};
  std::array<double, kTaps> history_{};
  double previous_ = 0;
  int phase_ = 0;  // how far the input has moved past the last output, in 1 / input_rate of an output step
};

}  // namespace korvo::speech
