#include "sound/SoundMargin.h"

#include <algorithm>

namespace host {

void SoundMargin::Starved(double seconds) {
  lastLow_ = seconds;
  target_ = std::min(LargestFrames, target_ + GrowFrames);
  largest_ = std::max(largest_, target_);
}

double SoundMargin::Update(std::size_t fillFrames, double seconds) {
  if (fillFrames < target_ / 4) Starved(seconds);
  if (seconds - lastLow_ > ShrinkAfterSeconds && target_ > SmallestFrames) {
    target_ -= 48;
    lastLow_ = seconds - ShrinkAfterSeconds + 1;  // another millisecond a second later at most
  }
  // The fill jumps by a push and a device period; its average over about a second steers.
  const double fill = static_cast<double>(fillFrames);
  smoothedFill_ = smoothedFill_ < 0 ? fill : smoothedFill_ + 0.001 * (fill - smoothedFill_);
  const double error = (static_cast<double>(target_) - smoothedFill_) / static_cast<double>(target_);
  return 1 + std::clamp(error * MaxNudge * 2, -MaxNudge, MaxNudge);
}

}  // namespace host
