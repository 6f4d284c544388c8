#include "sound/AudioRing.h"

#include <algorithm>

namespace host {

void AudioRing::Push(const std::int16_t* samples, std::size_t count) {
  const std::size_t write = write_.load(std::memory_order_relaxed);
  const std::size_t room = samples_.size() - (write - read_.load(std::memory_order_acquire));
  count = std::min(count, room);
  for (std::size_t i = 0; i < count; ++i) samples_[(write + i) % samples_.size()] = samples[i];
  write_.store(write + count, std::memory_order_release);
}

void AudioRing::TrimTo(std::size_t frames) {
  std::size_t read = read_.load(std::memory_order_acquire);
  const std::size_t write = write_.load(std::memory_order_relaxed);
  // The reader may move on meanwhile; it only ever moves forward, so a failed exchange means enough was read.
  while (write - read > frames * 2 &&
         !read_.compare_exchange_weak(read, write - frames * 2, std::memory_order_acq_rel)) {
  }
}

std::size_t AudioRing::Pop(std::int16_t* samples, std::size_t count) {
  std::size_t read = read_.load(std::memory_order_relaxed);
  std::size_t available;
  std::size_t taken;
  do {
    available = write_.load(std::memory_order_acquire) - read;
    taken = std::min(count, available);
    for (std::size_t i = 0; i < taken; ++i) samples[i] = samples_[(read + i) % samples_.size()];
  } while (!read_.compare_exchange_weak(read, read + taken, std::memory_order_acq_rel));
  std::fill(samples + taken, samples + count, 0);
  if (taken < count) underruns_.fetch_add(1, std::memory_order_relaxed);
  return taken / 2;
}

}  // namespace host
