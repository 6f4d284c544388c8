/*
 * Turns the player's records into tab-separated trace lines and its interrupt counts into time.
 * SongTrace::Open writes each header into its file; a path left empty keeps that stream closed, so
 * OnTick skips it. OnTick adds a row line only on row ticks, and a line for every channel on each
 * tick. Close reports the first writing failure, checking the row trace before the channel trace.
 */
#include "gusplay/SongTrace.h"

#include <cstdio>
#include <tuple>

#include "music/Module.h"
#include "music/Player.h"

namespace app {
namespace {

// TimerDivisor is the PIT ticks in one player interrupt, and PitHz is the PIT's input clock.
constexpr std::uint64_t TimerDivisor = 1193, PitHz = 1193182;

// A stream that was never opened is not a problem. Closing flushes, so a write that fails late
// still shows in the stream's state after close.
std::string Problem(std::ofstream& file, const std::string& path) {
  if (!file.is_open()) return {};
  file.close();
  return file ? std::string() : "cannot write " + path;
}

}  // namespace

std::string TraceMilliseconds(std::uint64_t interrupt) {
  // Thousandths of a millisecond, rounded to the nearest.
  const std::uint64_t thousandths = (interrupt * TimerDivisor * 2'000'000 + PitHz) / (2 * PitHz);
  char text[32];
  std::snprintf(text, sizeof text, "%llu.%03llu", static_cast<unsigned long long>(thousandths / 1000),
                static_cast<unsigned long long>(thousandths % 1000));
  return text;
}

double InterruptSeconds(std::uint64_t interrupt) {
  return static_cast<double>(interrupt * TimerDivisor) / static_cast<double>(PitHz);
}

unsigned TicksPerSecondOf(std::uint32_t tickIncrement) {
  // The increment is r x 2^32 / 1000 rounded down: the nearest whole r.
  return static_cast<unsigned>((std::uint64_t{tickIncrement} * 1000 + (1ull << 31)) >> 32);
}

unsigned PlayedRow() {
  const std::uint32_t rowBytes = 4u * music::ChannelCount;
  // The cursor is a byte offset just past the played row. Adding 63 mod 64 steps back one row and
  // wraps 0 to 63. With 4 channels (16 bytes per row), cursor 272 gives row 16.
  return (music::Player.RowCursor / rowBytes + 63) % 64;
}

std::string RowTraceLine(const modplayer::TickSeen& tick) {
  // The position is printed unmasked but masked before it indexes OrderList.
  const unsigned position = music::Player.OrderPosition - 1u;
  char line[128];
  std::snprintf(line, sizeof line, "%llu\t%s\t%u\t%u\t%u\t%u\t%u\n", static_cast<unsigned long long>(tick.interrupt),
                TraceMilliseconds(tick.interrupt).c_str(), position, unsigned{music::Header.OrderList[position & 0x7F]},
                PlayedRow(), unsigned{tick.speed}, TicksPerSecondOf(tick.tickIncrement));
  return line;
}

std::string ChannelTraceLines(const modplayer::TickSeen& tick) {
  std::string lines;
  for (int c = 0; c < music::ChannelCount; ++c) {
    const music::ChannelState& channel = music::Channels[c];
    char line[128];
    std::snprintf(line, sizeof line, "%llu\t%c\t%d\t%u\t%u\t%u\t%u\t%u\n",
                  static_cast<unsigned long long>(tick.interrupt), tick.rowTick ? 'R' : 'E', c,
                  unsigned{channel.Period}, unsigned{channel.Frequency}, unsigned{channel.Volume},
                  unsigned{channel.Trigger}, unsigned{channel.StartOffset});
    lines += line;
  }
  return lines;
}

std::string SongTrace::Open(const std::string& rowPath, const std::string& channelPath) {
  rowPath_ = rowPath;
  channelPath_ = channelPath;
  for (auto [file, path, header] : {std::tuple{&rows_, &rowPath, RowTraceHeader},
                                    std::tuple{&channels_, &channelPath, ChannelTraceHeader}}) {
    if (path->empty()) continue;
    file->open(*path, std::ios::binary | std::ios::trunc);
    // Open returns at the first file that fails. A channel trace after a failed row trace is not
    // opened.
    if (!*file) return "cannot write " + *path;
    *file << header;
  }
  return {};
}

void SongTrace::OnTick(const modplayer::TickSeen& tick) {
  if (rows_.is_open() && tick.rowTick) rows_ << RowTraceLine(tick);
  if (channels_.is_open()) channels_ << ChannelTraceLines(tick);
}

std::string SongTrace::Close() {
  const std::string rows = Problem(rows_, rowPath_);
  const std::string channels = Problem(channels_, channelPath_);
  return rows.empty() ? channels : rows;
}

}  // namespace app
