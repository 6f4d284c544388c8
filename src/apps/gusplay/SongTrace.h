#pragma once
// What a musician or a tester diffs against another player: the row trace,
// one line per row tick, and the channel trace, one line per channel after
// every tick. Tab-separated, a header line first.
#include <cstdint>
#include <fstream>
#include <string>

#include "modplayer/SongWatch.h"

namespace app {

// Emulated milliseconds at the player's interrupt `interrupt`: interrupt x
// 1193 x 1000 / 1,193,182, to three decimals.
std::string TraceMilliseconds(std::uint64_t interrupt);
// The same moment in seconds.
double InterruptSeconds(std::uint64_t interrupt);
// The ticks a second r the player's tick increment stands for.
unsigned TicksPerSecondOf(std::uint32_t tickIncrement);

// The row the last row tick played, from the player's cursor just past it
// (its Row may already say where a break goes next).
unsigned PlayedRow();

// From the player's records as the tick left them.
std::string RowTraceLine(const modplayer::TickSeen& tick);
std::string ChannelTraceLines(const modplayer::TickSeen& tick);
inline constexpr const char* RowTraceHeader = "interrupt\tms\tposition\tpattern\trow\tspeed\tticks_per_second\n";
inline constexpr const char* ChannelTraceHeader =
    "interrupt\ttick\tchannel\tperiod\tfrequency\tvolume\ttrigger\tstart_offset\n";

class SongTrace {
 public:
  // Opens the files whose names are not empty; returns what went wrong, if anything.
  std::string Open(const std::string& rowPath, const std::string& channelPath);
  void OnTick(const modplayer::TickSeen& tick);
  // Returns what went wrong in writing, if anything.
  std::string Close();

 private:
  std::ofstream rows_, channels_;
  std::string rowPath_, channelPath_;
};

}  // namespace app
