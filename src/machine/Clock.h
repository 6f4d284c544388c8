#pragma once
// The machine's one clock counts PIT input ticks. It moves only while the
// program waits; everything else the program does takes no emulated time.
#include <cstdint>

namespace machine {

using Ticks = std::uint64_t;

// The 8253/8254 input clock: 14.31818 MHz / 12.
inline constexpr Ticks PitHz = 1193182;

// Mode 13h and mode 3 both scan 449 lines of 800 dots at 25.175 MHz, so a
// frame lasts 359,200 dots: 70.086 frames a second. The vertical sync pulse,
// which input status 1 shows as its retrace bit, lasts 2 lines (1,600 dots).
inline constexpr std::uint64_t DotClockHz = 25175000;
inline constexpr std::uint64_t DotsPerFrame = 800 * 449;
inline constexpr std::uint64_t DotsPerRetrace = 800 * 2;

// Retrace n begins at dot n x 359,200 counted from power-on (retrace 0 is at
// the program's start); converted to ticks, rounded down. 64 bits hold the
// products for 170 hours of running.
constexpr Ticks DotsToTicks(std::uint64_t dots) { return dots * PitHz / DotClockHz; }
constexpr Ticks RetraceStart(std::uint64_t n) { return DotsToTicks(n * DotsPerFrame); }
constexpr Ticks RetraceEnd(std::uint64_t n) { return DotsToTicks(n * DotsPerFrame + DotsPerRetrace); }

// The retrace whose start is the first one at or after tick t.
constexpr std::uint64_t FirstRetraceAtOrAfter(Ticks t) {
  std::uint64_t n = t * DotClockHz / (PitHz * DotsPerFrame);
  while (RetraceStart(n) < t) ++n;
  return n;
}

// Seconds given as a count of milliseconds, in ticks (rounded to nearest).
constexpr Ticks MillisecondsToTicks(std::uint64_t ms) { return (ms * PitHz + 500) / 1000; }

}  // namespace machine
