// The clock over long runs: retraces on their exact ticks, the timer's period,
// never backwards; the card's sound dropped when nobody listens.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "machine/Machine.h"
#include "pc/Gf1Registers.h"
#include "pc/Platform.h"
#include "pc/TimerRegisters.h"

namespace {

using machine::Machine;
using machine::MachineConfig;
using machine::PitHz;
using machine::Ticks;

// Exact retrace start by 128-bit arithmetic, against which the reduced one is checked.
Ticks ExactRetraceStart(std::uint64_t n) {
  // The product of n and the two rates can pass 64 bits for the largest parameters, so it is
  // formed in 128 bits before the truncating division.
  __extension__ using Wide = unsigned __int128;
  return static_cast<Ticks>(Wide{n} * machine::DotsPerFrame * PitHz / machine::DotClockHz);
}

// The parameter is the number of emulated seconds at which each run starts; the largest is
// machine::MaxEmulatedSeconds.
class LongRun : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(LongRun, RetracesAndTimerKeepTheirTicks) {
  const Ticks start = GetParam() * PitHz;
  const std::uint64_t first = machine::FirstRetraceAtOrAfter(start);
  // Checks six retraces on either side of the start: the reduced arithmetic must match the exact
  // one, each retrace must have a positive length, and starts must strictly increase.
  for (std::uint64_t n = first - 3; n < first + 3; ++n) {
    EXPECT_EQ(machine::RetraceStart(n), ExactRetraceStart(n));
    EXPECT_GT(machine::RetraceEnd(n), machine::RetraceStart(n));
    EXPECT_LT(machine::RetraceStart(n), machine::RetraceStart(n + 1));
  }
  // Together with the next line, this pins `first` as the earliest retrace starting at or after
  // `start`.
  EXPECT_GE(machine::RetraceStart(first), start);
  EXPECT_LT(machine::RetraceStart(first - 1), start);

  // A machine powered on at that moment, its timer at 1193 ticks a period.
  MachineConfig config;
  config.startTime = start;
  Machine machine(config);
  struct Watch : machine::MachineListener {
    void OnRetrace(const machine::RetraceFrame& frame) override { retraces.push_back(frame); }
    std::vector<machine::RetraceFrame> retraces;
  } watch;
  machine.AddListener(watch);
  // These are static because the lambdas given to Run and SetVector capture nothing. They are
  // cleared here because every parameter shares them.
  static std::vector<Ticks> interrupts;
  static Machine* running;
  interrupts.clear();
  running = &machine;
  machine.Run([] {
    pc::SetVector(pc::pic::TimerVector, [] {
      interrupts.push_back(running->Now());
      pc::Out8(pc::pic::CommandPort, pc::pic::NonSpecificEoi);
    });
    pc::Out8(pc::pit::ControlPort, pc::pit::Channel0SquareWave);
    // The low byte goes first, then the high: 0x04A9 is 1193.
    pc::Out8(pc::pit::Channel0Port, 0xA9);
    pc::Out8(pc::pit::Channel0Port, 0x04);
    // A tenth of a second at 1193 ticks a period gives about 100 interrupts, so at least 99
    // spacings.
    running->WaitUntil(running->Now() + PitHz / 10);
  });
  ASSERT_GE(interrupts.size(), 99u);
  for (std::size_t i = 1; i < interrupts.size(); ++i) EXPECT_EQ(interrupts[i] - interrupts[i - 1], 1193u);
  // A tenth of a second at roughly 70 frames a second gives about seven retraces.
  ASSERT_GE(watch.retraces.size(), 7u);
  for (const auto& frame : watch.retraces) EXPECT_EQ(frame.time, ExactRetraceStart(frame.retrace));
  for (std::size_t i = 1; i < watch.retraces.size(); ++i)
    EXPECT_EQ(watch.retraces[i].retrace, watch.retraces[i - 1].retrace + 1);
  // The first retrace reported is the first one at or after power-on, so none before it leaks in.
  EXPECT_EQ(watch.retraces.front().retrace, first);
}

INSTANTIATE_TEST_SUITE_P(Seconds, LongRun,
                         ::testing::Values(1ull, 1'000'000ull, 100'000'000ull, machine::MaxEmulatedSeconds));

TEST(ClockArithmetic, MillisecondsRoundToTheNearestTick) {
  EXPECT_EQ(machine::MillisecondsToTicks(1), 1193u);  // 1193.182
  EXPECT_EQ(machine::MillisecondsToTicks(2), 2386u);  // 2386.364
  // 3579.546 becomes 3580, so this is rounding, not truncation.
  EXPECT_EQ(machine::MillisecondsToTicks(3), 3580u);  // 3579.546
  EXPECT_EQ(machine::MillisecondsToTicks(machine::MaxEmulatedSeconds * 1000), machine::MaxEmulatedSeconds * PitHz);
}

// The card written every millisecond for half an hour with nobody listening:
// what it renders is dropped, so memory stays where a minute left it.
TEST(Listeners, SoundNobodyTakesDoesNotPileUp) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's quarantine keeps freed memory: the peak says nothing here";
#endif
  Machine machine;
  static Machine* running;
  static long peakAfterAMinute;
  running = &machine;
  // On Linux, ru_maxrss is the process's peak resident size in kilobytes. It only ever rises.
  const auto peakKilobytes = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
  };
  const auto program = [] {
    const std::uint16_t base = 0x220;
    pc::Out8(base + pc::gf1::RegisterSelect, pc::gf1::Reset);
    pc::Out8(base + pc::gf1::Data8, pc::gf1::ResetRun | pc::gf1::ResetDac);
    pc::Out8(base + pc::gf1::MixControl, pc::gf1::LineInOff);
    // This runs 1,800,000 milliseconds, each with one port access that brings the card up to that
    // moment.
    for (int ms = 1; ms <= 30 * 60 * 1000; ++ms) {
      running->WaitUntil(machine::MillisecondsToTicks(static_cast<std::uint64_t>(ms)));
      pc::Out8(base + pc::gf1::VoiceSelect, static_cast<std::uint8_t>(ms & 31));
      if (ms == 60 * 1000) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        peakAfterAMinute = usage.ru_maxrss;
      }
    }
  };
  machine.Run(program);
  // The last 29 minutes may raise the peak by less than 2 MiB over the first minute's.
  EXPECT_LT(peakKilobytes() - peakAfterAMinute, 2048);
}

}  // namespace
