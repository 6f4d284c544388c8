#pragma once
// Stereo 16-bit frames from the machine's thread to the audio device's
// callback: one writer, one reader, no locks. Each side owns one index and
// only reads the other's: the writer asks for a trim, and the reader, the
// only one that moves its own index, applies it at its next Pop.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

class AudioRing {
 public:
  explicit AudioRing(std::size_t frames) : samples_(frames * 2) {}

  // The frames waiting, a trim already asked for counted as done.
  std::size_t Frames() const;
  // The writer's side: as many samples as fit; the rest are dropped. Returns the samples taken.
  std::size_t Push(const std::int16_t* samples, std::size_t count);
  // The writer's side: the oldest frames beyond the newest `frames` are to go,
  // to keep the latency bounded; the reader skips them at its next Pop.
  void TrimTo(std::size_t frames);
  // The reader's side: fills `count` samples, silence where the ring runs dry. Returns the frames it had.
  std::size_t Pop(std::int16_t* samples, std::size_t count);
  // How often the reader found fewer frames than it wanted.
  std::size_t Underruns() const { return underruns_.load(std::memory_order_relaxed); }

 private:
  std::vector<std::int16_t> samples_;
  // Counts of samples ever written and read, each moved by its own side only,
  // and the count the reader is to skip to (0: none asked for).
  std::atomic<std::size_t> write_{0};
  std::atomic<std::size_t> read_{0};
  std::atomic<std::size_t> skipTo_{0};
  std::atomic<std::size_t> underruns_{0};
};

}  // namespace host
