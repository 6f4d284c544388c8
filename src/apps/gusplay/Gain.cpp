/*
 * Scales the card's 16-bit samples by a gain in whole decibels. Set clamps it to -40..+20 and
 * precomputes the linear factor. Apply writes the scaled samples into one buffer reused across
 * calls.
 */
#include "gusplay/Gain.h"

#include <algorithm>
#include <cmath>

namespace app {

void Gain::Set(int decibels) {
  decibels_ = std::clamp(decibels, LowestDecibels, HighestDecibels);
  // 10^(dB/20): +6 dB gives about 1.995, and -40 dB gives 0.01.
  factor_ = std::pow(10.0, decibels_ / 20.0);
}

const machine::AudioChunk& Gain::Apply(const machine::AudioChunk& chunk) {
  if (decibels_ == 0) return chunk;
  scaled_.slotsPerFrame = chunk.slotsPerFrame;
  scaled_.samples.resize(chunk.samples.size());
  std::transform(chunk.samples.begin(), chunk.samples.end(), scaled_.samples.begin(), [this](std::int16_t sample) {
    // For example, 20000 at +6 dB would become about 39905, so it is held at 32767.
    return static_cast<std::int16_t>(std::clamp(std::lround(sample * factor_), -32768L, 32767L));
  });
  return scaled_;
}

std::string Gain::Said() const {
  if (decibels_ == 0) return {};
  return std::string("gain ") + (decibels_ > 0 ? "+" : "") + std::to_string(decibels_) + " dB";
}

}  // namespace app
