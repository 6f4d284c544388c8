#pragma once
// Stereo 16-bit frames from the machine's thread to the audio device's
// callback: one writer, one reader, no locks.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

class AudioRing {
 public:
  explicit AudioRing(std::size_t frames) : samples_(frames * 2) {}

  std::size_t Frames() const {
    return (write_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire)) / 2;
  }
  // The writer's side: as many frames as fit; the rest are dropped.
  void Push(const std::int16_t* samples, std::size_t count);
  // The writer's side: forgets the oldest frames down to `frames`, to keep the latency bounded.
  void TrimTo(std::size_t frames);
  // The reader's side: fills `count` samples, silence where the ring runs dry. Returns the frames it had.
  std::size_t Pop(std::int16_t* samples, std::size_t count);
  // How often the reader found fewer frames than it wanted.
  std::size_t Underruns() const { return underruns_.load(std::memory_order_relaxed); }

 private:
  std::vector<std::int16_t> samples_;
  std::atomic<std::size_t> write_{0};  // counts of samples ever written and read
  std::atomic<std::size_t> read_{0};
  std::atomic<std::size_t> underruns_{0};
};

}  // namespace host
