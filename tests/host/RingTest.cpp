// The ring between the machine's thread and the sound device's: in order,
// silence where it runs dry, trims the reader applies, and two threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "sound/AudioRing.h"

namespace {

TEST(AudioRing, HandsOnFramesAndFillsSilenceWhenDry) {
  host::AudioRing ring(4);
  const std::int16_t in[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  ring.Push(in, 10);  // only four frames fit
  EXPECT_EQ(ring.Frames(), 4u);
  std::int16_t out[6];
  EXPECT_EQ(ring.Pop(out, 6), 3u);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[5], 6);
  EXPECT_EQ(ring.Underruns(), 0u);
  EXPECT_EQ(ring.Pop(out, 6), 1u);
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(ring.Underruns(), 1u);
  ring.Push(in, 8);
  ring.TrimTo(1);
  EXPECT_EQ(ring.Frames(), 1u);
  ring.Pop(out, 2);
  EXPECT_EQ(out[0], 7);
}

// A writer thread pushes numbered frames and now and then asks for a trim; the
// reader thread takes blocks as a device would. Every frame the reader gets is
// whole (left equals right), and the numbers only go forward: the trims skip,
// nothing is reordered, torn or read twice.
TEST(AudioRing, TwoThreadsNeverSeeATornOrReorderedFrame) {
  host::AudioRing ring(4096);
  constexpr int Frames = 2'000'000;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    std::vector<std::int16_t> block;
    for (int frame = 0; frame < Frames;) {
      block.clear();
      for (int i = 0; i < 256; ++i) {
        const auto number = static_cast<std::int16_t>((frame + i) % 30000 + 1);  // 0 is the ring's silence
        block.push_back(number);
        block.push_back(number);
      }
      // What did not fit is offered again: only the trims skip frames.
      const int taken = static_cast<int>(ring.Push(block.data(), block.size()) / 2);
      if (taken == 0) std::this_thread::yield();
      if (frame / 65536 != (frame + taken) / 65536) ring.TrimTo(512);
      frame += taken;
    }
    done.store(true, std::memory_order_release);
  });
  std::vector<std::int16_t> device(2048);
  int previous = 0, frames = 0;
  bool ordered = true, whole = true;
  while (!done.load(std::memory_order_acquire) || ring.Frames() > 0) {
    const std::size_t had = ring.Pop(device.data(), device.size());
    for (std::size_t f = 0; f < had; ++f) {
      const int left = device[2 * f], right = device[2 * f + 1];
      whole = whole && left == right;
      const int step = (left - previous + 30000) % 30000;
      ordered = ordered && (previous == 0 || (step >= 1 && step <= 4096));
      previous = left;
      ++frames;
    }
  }
  writer.join();
  EXPECT_TRUE(whole);
  EXPECT_TRUE(ordered);
  EXPECT_GT(frames, 0);
}

}  // namespace
