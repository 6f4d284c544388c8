#pragma once
// How much sound the window keeps ahead of the sound device, and how fast it
// makes it. The margin starts small and grows when the device finds the ring
// nearly dry (a busy machine), shrinking again slowly while it stays full.
// The conversion to the device's rate is nudged by at most 300 ppm from the
// ring's fill, so that the fill stays near the margin however far the
// device's clock drifts from the wall clock that paces the machine: no
// pitch change a listener hears, and the machine's own clock stays exact.
#include <cstddef>

namespace host {

class SoundMargin {
 public:
  static constexpr std::size_t SmallestFrames = 1440;  // 30 ms at 48 kHz
  static constexpr std::size_t LargestFrames = 3840;   // 80 ms: with the device's 10 ms, under 90 ms
  static constexpr std::size_t GrowFrames = 480;      // 10 ms at each low
  static constexpr double ShrinkAfterSeconds = 20;    // of no low before 1 ms goes
  static constexpr double MaxNudge = 300e-6;

  // After each push: the ring's fill in frames, and the sound's time in seconds.
  // Returns the factor for the conversion's ratio: above 1 makes more frames.
  double Update(std::size_t fillFrames, double seconds);
  // The device found the ring dry, or nearly so.
  void Starved(double seconds);

  std::size_t TargetFrames() const { return target_; }
  // Above this the ring has run over (a stall, the window dragged): the
  // oldest sound goes, down to the target. 200 ms past it, so that the bursts
  // of a busy device are ridden out, not cut.
  std::size_t HighFrames() const { return target_ + 9600; }
  std::size_t LargestTargetFrames() const { return largest_; }

 private:
  std::size_t target_ = SmallestFrames;
  std::size_t largest_ = SmallestFrames;
  double lastLow_ = 0;
  double smoothedFill_ = -1;
};

}  // namespace host
