#pragma once
// The machine's one clock counts PIT input ticks. It moves only while the
// program waits or uses the bus; everything else the program does takes no
// emulated time.
#include <cstdint>

#include "pc/TimerRegisters.h"

namespace machine {

using Ticks = std::uint64_t;

inline constexpr Ticks PitHz = pc::pit::InputHz;

// floor(x * num / den) without forming x * num: exact while (den - 1) * num
// and (x / den) * num fit in 64 bits.
constexpr std::uint64_t MulDiv(std::uint64_t x, std::uint64_t num, std::uint64_t den) {
  return x / den * num + x % den * num / den;
}

// Mode 13h and mode 3 both scan 449 lines of 800 dots at 25.175 MHz, so a
// frame lasts 359,200 dots: 70.086 frames a second. The vertical sync pulse,
// which input status 1 shows as its retrace bit, lasts 2 lines (1,600 dots).
inline constexpr std::uint64_t DotClockHz = 25175000;
inline constexpr std::uint64_t DotsPerFrame = 800 * 449;
inline constexpr std::uint64_t DotsPerRetrace = 800 * 2;
inline constexpr double RetraceHz = static_cast<double>(DotClockHz) / DotsPerFrame;

// Ticks per dot, 1,193,182 / 25,175,000, in lowest terms; and per frame,
// 2,142,954,872 / 125,875. Reduced, the products stay far inside 64 bits for
// thousands of years of running.
inline constexpr std::uint64_t TicksPerDotNum = 596591, TicksPerDotDen = 12587500;
inline constexpr std::uint64_t TicksPerFrameNum = 2142954872, TicksPerFrameDen = 125875;
static_assert(TicksPerDotNum * 2 == PitHz && TicksPerDotDen * 2 == DotClockHz);
static_assert(TicksPerFrameNum * 100 == DotsPerFrame * TicksPerDotNum && TicksPerFrameDen * 100 == TicksPerDotDen);

// The longest run the clock's arithmetic is exact for, and that a host may ask for.
inline constexpr std::uint64_t MaxEmulatedSeconds = 10'000'000'000;  // 317 years

// Retrace n begins at dot n x 359,200 counted from power-on (retrace 0 is at
// the program's start); converted to ticks, rounded down.
constexpr Ticks DotsToTicks(std::uint64_t dots) { return MulDiv(dots, TicksPerDotNum, TicksPerDotDen); }
constexpr Ticks RetraceStart(std::uint64_t n) { return MulDiv(n, TicksPerFrameNum, TicksPerFrameDen); }
constexpr Ticks RetraceEnd(std::uint64_t n) {
  return MulDiv(n * (DotsPerFrame / 100) + DotsPerRetrace / 100, TicksPerDotNum, TicksPerDotDen / 100);
}

// The retrace whose start is the first one at or after tick t.
constexpr std::uint64_t FirstRetraceAtOrAfter(Ticks t) {
  std::uint64_t n = MulDiv(t, TicksPerFrameDen, TicksPerFrameNum);  // floor(t / ticks per frame)
  while (RetraceStart(n) < t) ++n;
  return n;
}

// A count of milliseconds in ticks, rounded to nearest.
constexpr Ticks MillisecondsToTicks(std::uint64_t ms) {
  return MulDiv(ms, PitHz, 1000) + (ms % 1000 * PitHz % 1000 >= 500);
}

// What moves the clock: the machine, which runs what falls due on the way.
class ClockDriver {
 public:
  virtual ~ClockDriver() = default;
  virtual void WaitUntil(Ticks time) = 0;
};

// The clock every device reads. Only its driver moves it; a device that
// needs the program's wait to run on (a polled status port) asks the
// driver through it.
class Clock {
 public:
  explicit Clock(Ticks start, ClockDriver& driver) : now_(start), driver_(driver) {}
  Ticks Now() const { return now_; }
  void WaitUntil(Ticks time) { driver_.WaitUntil(time); }
  void Set(Ticks time) { now_ = time; }

 private:
  Ticks now_;
  ClockDriver& driver_;
};

}  // namespace machine
