#pragma once
// What a musician or a tester diffs against another player, written through
// DOS: the row trace, one line per row tick, into ROWS.TRC, and the channel
// trace, one line per channel after every tick, into CHANNELS.TRC.
// Tab-separated, a header line first.
#include <cstddef>
#include <cstdint>

#include "modplayer/SongWatch.h"

namespace modplayer {

inline constexpr const char* RowTraceName = "ROWS.TRC";
inline constexpr const char* ChannelTraceName = "CHANNELS.TRC";
inline constexpr const char* RowTraceHeader = "interrupt\tms\tposition\tpattern\trow\tspeed\tticks_per_second\n";
inline constexpr const char* ChannelTraceHeader =
    "interrupt\ttick\tchannel\tperiod\tfrequency\tvolume\ttrigger\tstart_offset\n";

// The DOS handles of the traces being written; NoTrace for one not asked for,
// or given up after a write that did not go through whole.
inline constexpr std::uint16_t NoTrace = 0xFFFF;
struct TraceFiles {
  std::uint16_t Rows;
  std::uint16_t Channels;
};
extern TraceFiles Traces;

// Creates the traces asked for, each with its header; false if one cannot be created.
bool OpenTraces(bool rows, bool channels);
void WriteTraces(const TickRecord& tick);
void CloseTraces();

// Emulated milliseconds at the player's interrupt `interrupt`: interrupt x
// 1193 x 1000 / 1,193,182, to three decimals ("20.997").
void FormatMilliseconds(std::uint64_t interrupt, char* text, std::size_t size);
// The ticks a second r that the player's tick increment stands for.
unsigned TicksPerSecondOf(std::uint32_t tickIncrement);
// The row the last row tick played, from the player's cursor just past it
// (its Row may already say where a break goes next).
unsigned PlayedRow();

// The trace lines of a tick, from the player's records as the tick left them.
// Each returns the length it wrote into `text`.
std::size_t FormatRowLine(const TickRecord& tick, char* text, std::size_t size);
std::size_t FormatChannelLines(const TickRecord& tick, char* text, std::size_t size);

}  // namespace modplayer
