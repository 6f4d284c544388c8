/*
 * The indices count samples ever written and read and only grow, and a slot is the count modulo
 * the buffer's size. The writer pushes and asks for trims, the reader pops.
 */
#include "sound/AudioRing.h"

#include <algorithm>

namespace host {

std::size_t AudioRing::Frames() const {
  const std::size_t read = std::max(read_.load(std::memory_order_acquire), skipTo_.load(std::memory_order_acquire));
  const std::size_t write = write_.load(std::memory_order_acquire);
  // Counts are in samples, two to a frame: 10 samples waiting are 5 frames.
  return write > read ? (write - read) / 2 : 0;
}

std::size_t AudioRing::Push(const std::int16_t* samples, std::size_t count) {
  const std::size_t write = write_.load(std::memory_order_relaxed);
  // Slots are free only once the reader has moved past them, skipped ones too.
  const std::size_t room = samples_.size() - (write - read_.load(std::memory_order_acquire));
  count = std::min(count, room);
  for (std::size_t i = 0; i < count; ++i) samples_[(write + i) % samples_.size()] = samples[i];
  write_.store(write + count, std::memory_order_release);
  return count;
}

void AudioRing::TrimTo(std::size_t frames) {
  const std::size_t write = write_.load(std::memory_order_relaxed);
  // With write at 1000 samples, TrimTo(200) asks the reader to skip to 600; a skip lower than one
  // already asked for is ignored.
  if (write > frames * 2)
    skipTo_.store(std::max(skipTo_.load(std::memory_order_relaxed), write - frames * 2), std::memory_order_release);
}

std::size_t AudioRing::Pop(std::int16_t* samples, std::size_t count) {
  // The reader applies a trim by starting from the larger of its own index and skipTo_.
  const std::size_t read = std::max(read_.load(std::memory_order_relaxed), skipTo_.load(std::memory_order_acquire));
  const std::size_t available = write_.load(std::memory_order_acquire) - read;
  const std::size_t taken = std::min(count, available);
  for (std::size_t i = 0; i < taken; ++i) samples[i] = samples_[(read + i) % samples_.size()];
  read_.store(read + taken, std::memory_order_release);
  // The rest of the buffer is silence, and each short Pop counts one underrun.
  std::fill(samples + taken, samples + count, 0);
  if (taken < count) underruns_.fetch_add(1, std::memory_order_relaxed);
  return taken / 2;
}

}  // namespace host
