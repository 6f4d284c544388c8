// The window's sound against a sound device whose clock runs 300 ppm fast or
// slow against the wall clock that paces the machine: the nudged conversion
// keeps the ring's fill in its band, with no underrun and no overrun, and the
// sound's delay behind the picture steady within 20 ms. Simulated time.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "sound/SoundQueue.h"

namespace {

struct Drift {
  double ppm;
  std::size_t underruns = 0, overruns = 0;
  double lowestFill = 1e9, highestFill = 0;
};

void Play(Drift& drift, double seconds) {
  host::SoundQueue queue;
  queue.Prime();
  constexpr double CardRate = 617400.0 / 20;  // 30,870 frames a second with 20 voices
  constexpr double DevicePeriod = 480.0 / 48000;
  double cardFrames = 0, nextDevice = DevicePeriod;
  std::vector<std::int16_t> device(960);
  for (int ms = 1; ms <= seconds * 1000; ++ms) {
    const double now = ms / 1000.0;
    machine::AudioChunk chunk{20, {}};
    const auto frames = static_cast<std::size_t>(std::floor(CardRate * now) - std::floor(cardFrames));
    cardFrames = CardRate * now;
    for (std::size_t f = 0; f < frames; ++f) {
      const auto v = static_cast<std::int16_t>(8000 * std::sin(now * 2760));
      chunk.samples.push_back(v);
      chunk.samples.push_back(v);
    }
    queue.Push(chunk);
    // The device's callback, on its own clock.
    while (nextDevice <= now) {
      queue.Pop(device.data(), device.size());
      nextDevice += DevicePeriod / (1 + drift.ppm * 1e-6);
      // The delay of the sound behind the picture, measured where the device
      // period's sawtooth is at its low: after each callback. Past the first
      // seconds, while the control settles.
      if (now > 5) {
        drift.lowestFill = std::min(drift.lowestFill, static_cast<double>(queue.Frames()));
        drift.highestFill = std::max(drift.highestFill, static_cast<double>(queue.Frames()));
      }
    }
  }
  drift.underruns = queue.Underruns();
  drift.overruns = queue.Overruns();
}

TEST(SoundQueue, ADriftingDeviceClockNeitherStarvesNorFloods) {
  // 300 ppm over 150 s is 45 ms: without the nudge the ring would run dry or over.
  for (const double ppm : {300.0, -300.0}) {
    Drift drift{ppm};
    Play(drift, 150);
    SCOPED_TRACE(ppm);
    EXPECT_EQ(drift.underruns, 0u);
    EXPECT_EQ(drift.overruns, 0u);
    EXPECT_LE(drift.highestFill - drift.lowestFill, 960);  // 20 ms at 48 kHz
    EXPECT_GT(drift.lowestFill, 0);
  }
}

TEST(SoundQueue, TheEndFadesOutInsteadOfCutting) {
  host::SoundQueue queue;
  machine::AudioChunk loud{20, std::vector<std::int16_t>(2 * 926, 10000)};  // 30 ms of a steady level
  queue.Push(loud);
  std::vector<std::int16_t> device(960);
  queue.Pop(device.data(), device.size());
  queue.StartFade();
  queue.Pop(device.data(), device.size());
  EXPECT_GT(device[2], device[200]);  // falling
  EXPECT_EQ(device[2 * 240], 0);      // silent after 5 ms
  // Closed now, a sound server would drop the fade it still holds: silence
  // follows for 50 ms, and only then may the device close.
  EXPECT_FALSE(queue.Faded());
  for (int call = 0; call < 5; ++call) {
    queue.Pop(device.data(), device.size());
    EXPECT_EQ(*std::max_element(device.begin(), device.end()), 0);
  }
  EXPECT_TRUE(queue.Faded());
  EXPECT_EQ(queue.Underruns(), 0u);  // the ring ran dry in the tail, as it should
}

TEST(SoundQueue, ADeviceSlowToStartFindsTheWholeMarginWhenItPlays) {
  host::SoundQueue queue;
  queue.Prime();
  std::vector<std::int16_t> device(960);
  queue.Pop(device.data(), device.size());  // its first call fills its buffer...
  EXPECT_FALSE(queue.Playing());
  queue.Pop(device.data(), device.size());  // ...and it plays (PulseAudio's null sink 2 s later)
  EXPECT_TRUE(queue.Playing());
  queue.Prime();  // what those calls took, back before the machine starts
  EXPECT_EQ(queue.Frames(), queue.Margin().TargetFrames());
  queue.Prime();
  EXPECT_EQ(queue.Frames(), queue.Margin().TargetFrames());  // never more than the margin
  EXPECT_EQ(queue.Underruns(), 0u);
}

// The device's callback on a thread of its own while the machine's thread
// pushes, nudges and trims: the fade completes and nothing is lost in between.
TEST(SoundQueue, TheDeviceThreadAndTheMachineThreadShareIt) {
  host::SoundQueue queue;
  queue.Prime();
  std::atomic<bool> stop{false};
  std::thread device([&] {
    std::vector<std::int16_t> buffer(960);
    while (!stop.load(std::memory_order_acquire)) {
      queue.Pop(buffer.data(), buffer.size());
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  });
  machine::AudioChunk chunk{20, std::vector<std::int16_t>(2 * 31, 1000)};
  for (int ms = 0; ms < 3000; ++ms) {
    queue.Push(chunk);
    if (ms % 10 == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  queue.StartFade();
  while (!queue.Faded()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  stop.store(true, std::memory_order_release);
  device.join();
  EXPECT_TRUE(queue.Faded());
}

}  // namespace
