#include "sound/SoundQueue.h"

#include <algorithm>

namespace host {

void SoundQueue::Prime() {
  const std::size_t frames = ring_.Frames();
  if (frames >= margin_.TargetFrames()) return;
  const std::vector<std::int16_t> lead((margin_.TargetFrames() - frames) * 2, 0);
  ring_.Push(lead.data(), lead.size());
}

void SoundQueue::Push(const machine::AudioChunk& chunk) {
  const double seconds = static_cast<double>(framesMade_) / Resampler::OutputRate;
  if (ring_.Underruns() != underrunsSeen_) {
    if (seconds > 1) lateUnderruns_ += ring_.Underruns() - underrunsSeen_;
    underrunsSeen_ = ring_.Underruns();
    margin_.Starved(seconds);
    // The device is playing silence already: the ring is topped up to the
    // grown margin at once, which the nudge alone would take minutes to
    // reach (300 ppm adds 0.3 ms a second), so that the next stall of the
    // same length finds sound waiting.
    Prime();
  }
  const double nudge = margin_.Update(ring_.Frames(), seconds);
  lowestNudge_ = std::min(lowestNudge_, nudge);
  highestNudge_ = std::max(highestNudge_, nudge);
  resampled_.clear();
  resampler_.Push(chunk, resampled_, nudge);
  framesMade_ += resampled_.size() / 2;
  ring_.Push(resampled_.data(), resampled_.size());
  // After a stall the ring may hold more than it should: the oldest goes.
  if (ring_.Frames() > margin_.HighFrames()) {
    ring_.TrimTo(margin_.TargetFrames());
    ++overruns_;
  }
  // A device that starts late (a sound server takes about a second) leaves
  // the ring far above the margin, more than the nudge can drain in minutes:
  // once that has lasted a second, the excess goes at once.
  if (ring_.Frames() <= margin_.TargetFrames() + LatencySlackFrames) {
    highSince_ = seconds;
  } else if (seconds - highSince_ > 1) {
    ring_.TrimTo(margin_.TargetFrames());
    ++corrections_;
    highSince_ = seconds;
  }
  fillSum_ += static_cast<double>(ring_.Frames());
  ++fillCount_;
}

void SoundQueue::Pop(std::int16_t* samples, std::size_t count) {
  int left = fadeLeft_.load(std::memory_order_acquire);
  const std::size_t had = ring_.Pop(samples, count);
  if (calls_.load(std::memory_order_relaxed) < 2) calls_.fetch_add(1, std::memory_order_release);
  if (left < 0) return;
  // In the silent tail the machine has stopped and the ring runs dry on purpose.
  if (left <= SilentTailFrames && had * 2 < count) tailDry_.fetch_add(1, std::memory_order_relaxed);
  for (std::size_t i = 0; i + 1 < count; i += 2, left = std::max(left - 1, 0)) {
    const int gain = std::max(left - SilentTailFrames, 0);  // of FadeFrames
    samples[i] = static_cast<std::int16_t>(samples[i] * gain / FadeFrames);
    samples[i + 1] = static_cast<std::int16_t>(samples[i + 1] * gain / FadeFrames);
  }
  fadeLeft_.store(left, std::memory_order_release);
}

}  // namespace host
