#pragma once
// The card's sound on its way to a sound device that plays 48 kHz on its own
// clock: converted on the machine's thread (the ratio nudged by the margin's
// control), kept in a lock-free ring, taken by the device's callback; at the
// end faded out over 5 ms instead of cut. No SDL here: the device is whoever
// calls Pop.
#include <atomic>
#include <cstdint>
#include <vector>

#include "machine/Audio.h"
#include "sound/AudioRing.h"
#include "sound/Resampler.h"
#include "sound/SoundMargin.h"

namespace host {

class SoundQueue {
 public:
  static constexpr std::size_t RingFrames = 16384;
  static constexpr int FadeFrames = 240;                   // 5 ms at 48 kHz
  static constexpr int SilentTailFrames = 2400;            // 50 ms
  static constexpr std::size_t LatencySlackFrames = 1920;  // 40 ms above the margin

  // The machine's side.
  void Push(const machine::AudioChunk& chunk);
  // Tops the ring up with silence to the margin, so that the device starts
  // (and the machine after it) with room to spare.
  void Prime();
  // Fades out, then plays silence long enough for the device to have played
  // the fade's end through its own buffers (a sound server drops what it
  // holds when the stream closes: without the tail the fade was never heard,
  // the sound cut from full level).
  void StartFade() { fadeLeft_.store(FadeFrames + SilentTailFrames, std::memory_order_release); }
  bool Faded() const { return fadeLeft_.load(std::memory_order_acquire) == 0; }
  // Whether the device is playing: it has asked for sound twice, as its
  // first call fills its buffer before it plays (a sound server may wait
  // seconds before it asks again).
  bool Playing() const { return calls_.load(std::memory_order_acquire) >= 2; }

  // The device's side: fills `count` samples.
  void Pop(std::int16_t* samples, std::size_t count);

  std::size_t Frames() const { return ring_.Frames(); }
  const SoundMargin& Margin() const { return margin_; }
  std::size_t Underruns() const { return ring_.Underruns() - tailDry_.load(std::memory_order_relaxed); }
  std::size_t Overruns() const { return overruns_; }
  // How often the delay was cut back after a second of running 40 ms too far ahead.
  std::size_t Corrections() const { return corrections_; }
  // Underruns once the first second of sound has gone by, while the margin finds its size.
  std::size_t LateUnderruns() const { return lateUnderruns_; }
  double LowestNudge() const { return lowestNudge_; }
  double HighestNudge() const { return highestNudge_; }
  double MeanFillFrames() const { return fillCount_ ? fillSum_ / static_cast<double>(fillCount_) : 0; }

 private:
  AudioRing ring_{RingFrames};
  Resampler resampler_{Resampler::Pace::Steered};
  std::vector<std::int16_t> resampled_;
  SoundMargin margin_;
  std::size_t underrunsSeen_ = 0, lateUnderruns_ = 0, overruns_ = 0, corrections_ = 0;
  double highSince_ = 0;
  std::uint64_t framesMade_ = 0;
  double lowestNudge_ = 1, highestNudge_ = 1;
  double fillSum_ = 0;
  long fillCount_ = 0;
  std::atomic<int> calls_{0};            // of Pop, counted to 2
  std::atomic<std::size_t> tailDry_{0};  // calls that found the ring dry in the silent tail
  std::atomic<int> fadeLeft_{-1};        // frames of fade and tail still to play; -1 before the end
};

}  // namespace host
