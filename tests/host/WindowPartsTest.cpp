// The window host's parts that need no window: pacing against a fake clock,
// the audio ring, the key map and the held-key tracking.
#include <gtest/gtest.h>

#include <vector>

#include "pacing/Pacer.h"
#include "sdl/KeyMap.h"

namespace {

struct FakeClock {
  double now = 100.0;
  std::vector<double> sleeps;
  int reads = 0;
  host::Pacer Pacer() {
    return host::Pacer(
        [this] {
          ++reads;
          now += 0.0001;  // every look at the clock costs a little time
          return now;
        },
        [this](double seconds) {
          sleeps.push_back(seconds);
          now += seconds;
        });
  }
};

// One sleep to each absolute deadline, and no look at the clock after it: no spinning.
TEST(Pacer, SleepsToTheDeadlineAndNeverSpins) {
  FakeClock clock;
  host::Pacer pacer = clock.Pacer();
  const double start = clock.now;
  pacer.WaitFor(1.0 / 70);
  EXPECT_GE(clock.now, start + 1.0 / 70);
  EXPECT_LT(clock.now, start + 1.0 / 70 + 0.0003);
  ASSERT_EQ(clock.sleeps.size(), 1u);
  const int reads = clock.reads;
  // Deadlines are absolute: time spent on a frame is not added to the next wait.
  clock.now += 0.005;
  pacer.WaitFor(2.0 / 70);
  EXPECT_GE(clock.now, start + 2.0 / 70 - 0.0002);
  EXPECT_LT(clock.now, start + 2.0 / 70 + 0.0003);
  EXPECT_EQ(clock.sleeps.size(), 2u);
  EXPECT_EQ(clock.reads, reads + 1);
  EXPECT_EQ(pacer.Resyncs(), 0);
}

TEST(Pacer, ADeadlineAlreadyPassedDoesNotSleep) {
  FakeClock clock;
  host::Pacer pacer = clock.Pacer();
  clock.now += 0.05;  // 50 ms behind: within the lag it may make up
  pacer.WaitFor(0.01);
  EXPECT_TRUE(clock.sleeps.empty());
  EXPECT_EQ(pacer.Resyncs(), 0);
}

TEST(Pacer, FarBehindItStartsAfreshInsteadOfRacing) {
  FakeClock clock;
  host::Pacer pacer = clock.Pacer();
  clock.now += 2.0;  // a stalled window
  pacer.WaitFor(0.5);
  EXPECT_EQ(pacer.Resyncs(), 1);
  const double resumed = clock.now;
  pacer.WaitFor(0.5 + 1.0 / 70);  // the next frame comes one frame later, not at once
  EXPECT_NEAR(clock.now - resumed, 1.0 / 70, 0.0005);
}

TEST(KeyMap, PcKeystrokesForSdlKeys) {
  struct Case {
    SDL_Scancode scancode;
    machine::Keystroke key;
  };
  for (const Case& c :
       {Case{SDL_SCANCODE_LEFT, {0x4B, 0}}, Case{SDL_SCANCODE_RIGHT, {0x4D, 0}}, Case{SDL_SCANCODE_UP, {0x48, 0}},
        Case{SDL_SCANCODE_DOWN, {0x50, 0}}, Case{SDL_SCANCODE_ESCAPE, {0x01, 27}},
        Case{SDL_SCANCODE_RETURN, {0x1C, 13}}, Case{SDL_SCANCODE_Q, {0x10, 'q'}}, Case{SDL_SCANCODE_0, {0x0B, '0'}},
        Case{SDL_SCANCODE_KP_8, {0x48, '8'}}, Case{SDL_SCANCODE_KP_0, {0x52, '0'}}, Case{SDL_SCANCODE_F10, {0x44, 0}},
        Case{SDL_SCANCODE_F12, {0x86, 0}}})
    EXPECT_EQ(host::KeystrokeForScancode(c.scancode), c.key) << "scancode " << c.scancode;
  EXPECT_FALSE(host::KeystrokeForScancode(SDL_SCANCODE_LSHIFT));
  EXPECT_FALSE(host::KeystrokeForScancode(SDL_SCANCODE_CAPSLOCK));
}

TEST(HeldKeys, FlagsFollowTheKeysTheHostSaw) {
  host::HeldKeys held;
  auto change = held.Change(SDL_SCANCODE_RSHIFT, true, 5);
  ASSERT_TRUE(change);
  EXPECT_EQ(change->kind, machine::InputEvent::Kind::Hold);
  EXPECT_EQ(change->shift, machine::ShiftKey::RightShift);
  EXPECT_EQ(change->time, 5u);
  EXPECT_FALSE(held.Change(SDL_SCANCODE_RSHIFT, true, 6));  // auto-repeat while held
  // Either Ctrl drives the one flag: it clears only when both are up.
  EXPECT_TRUE(held.Change(SDL_SCANCODE_LCTRL, true, 7));
  EXPECT_FALSE(held.Change(SDL_SCANCODE_RCTRL, true, 8));
  EXPECT_FALSE(held.Change(SDL_SCANCODE_LCTRL, false, 9));
  change = held.Change(SDL_SCANCODE_RCTRL, false, 10);
  ASSERT_TRUE(change);
  EXPECT_EQ(change->kind, machine::InputEvent::Kind::Release);
  EXPECT_EQ(change->shift, machine::ShiftKey::Ctrl);
  EXPECT_FALSE(held.Change(SDL_SCANCODE_A, true, 11));
}

}  // namespace
