/*
 * Writes the row and channel traces through DOS file handles held in Traces. OpenTraces creates
 * each wanted file with its header, WriteTraces adds lines for each tick it is given, and
 * CloseTraces closes them. A trace whose write comes up short is closed and set to NoTrace, and
 * every later call then skips it.
 */
#include "modplayer/Traces.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "music/Module.h"
#include "music/Player.h"
#include "pc/Pc.h"
#include "pc/TimerRegisters.h"

namespace modplayer {

// Both start as NoTrace, so writes and closes before OpenTraces do nothing.
TraceFiles Traces{NoTrace, NoTrace};

namespace {

// Room for one channel's line; the channel buffer holds MaxChannels of them.
constexpr std::size_t ChannelLineSize = 96;

// Writes `length` bytes, or gives the trace up: a short write is a full disk.
void WriteOrGiveUp(std::uint16_t& handle, const char* text, std::size_t length) {
  if (handle == NoTrace) return;
  const auto bytes = reinterpret_cast<const std::uint8_t*>(text);
  const auto count = static_cast<std::uint16_t>(length);
  if (pc::DosWrite(handle, bytes, count) == count) return;
  // The handle becomes NoTrace afterwards, so the check at the top stops every later write.
  pc::DosClose(handle);
  handle = NoTrace;
}

bool Create(bool wanted, const char* name, const char* header, std::uint16_t& handle) {
  // An unwanted trace is left as NoTrace. Only a failed create returns false; a failed header
  // write just gives the trace up.
  handle = NoTrace;
  if (!wanted) return true;
  const auto created = pc::DosCreate(name);
  if (!created) return false;
  handle = *created;
  WriteOrGiveUp(handle, header, std::strlen(header));
  return true;
}

}  // namespace

bool OpenTraces(bool rows, bool channels) {
  // If the row trace cannot be created, the && skips creating the channel trace.
  return Create(rows, RowTraceName, RowTraceHeader, Traces.Rows) &&
         Create(channels, ChannelTraceName, ChannelTraceHeader, Traces.Channels);
}

void WriteTraces(const TickRecord& tick) {
  // Row lines are written only on row ticks; channel lines are written for every tick passed in.
  if (tick.RowTick && Traces.Rows != NoTrace) {
    char line[128];
    WriteOrGiveUp(Traces.Rows, line, FormatRowLine(tick, line, sizeof line));
  }
  if (Traces.Channels != NoTrace) {
    char lines[music::MaxChannels * ChannelLineSize];
    WriteOrGiveUp(Traces.Channels, lines, FormatChannelLines(tick, lines, sizeof lines));
  }
}

void CloseTraces() {
  // Every handle is reset to NoTrace, so a second call closes nothing twice.
  for (std::uint16_t* handle : {&Traces.Rows, &Traces.Channels}) {
    if (*handle != NoTrace) pc::DosClose(*handle);
    *handle = NoTrace;
  }
}

void FormatMilliseconds(std::uint64_t interrupt, char* text, std::size_t size) {
  // Thousandths of a millisecond, rounded to the nearest.
  constexpr std::uint64_t Hz = pc::pit::InputHz;
  // Doubling both sides and adding Hz rounds to the nearest. For interrupt 1: (1 × 1193 ×
  // 2,000,000 + 1,193,182) / 2,386,364 = 1000, so the text is "1.000".
  const std::uint64_t thousandths = (interrupt * music::MillisecondDivisor * 2'000'000 + Hz) / (2 * Hz);
  std::snprintf(text, size, "%" PRIu64 ".%03" PRIu64, thousandths / 1000, thousandths % 1000);
}

unsigned TicksPerSecondOf(std::uint32_t tickIncrement) {
  // The increment is r x 2^32 / 1000 rounded down: the nearest whole r.
  return static_cast<unsigned>((std::uint64_t{tickIncrement} * 1000 + (1ull << 31)) >> 32);
}

unsigned PlayedRow() {
  const std::uint32_t rowBytes = 4u * music::ChannelCount;
  // The cursor points just past the played row, so the row index is one back, with 0 wrapping to
  // 63. With 4 channels (16 bytes a row), a cursor of 16 gives row 0 and a cursor of 0 gives row
  // 63.
  return (music::Player.RowCursor / rowBytes + 63) % 64;
}

std::size_t FormatRowLine(const TickRecord& tick, char* text, std::size_t size) {
  char milliseconds[32];
  FormatMilliseconds(tick.Interrupt, milliseconds, sizeof milliseconds);
  const int length = std::snprintf(text, size, "%" PRIu64 "\t%s\t%u\t%u\t%u\t%u\t%u\n", tick.Interrupt, milliseconds,
                                   unsigned{tick.Position}, unsigned{music::Header.OrderList[tick.Position & 0x7F]},
                                   PlayedRow(), unsigned{tick.Speed}, TicksPerSecondOf(tick.TickIncrement));
  // snprintf returns the length it wanted; when the line was cut, only size − 1 bytes are really
  // in `text`.
  return static_cast<std::size_t>(length) < size ? static_cast<std::size_t>(length) : size - 1;
}

std::size_t FormatChannelLines(const TickRecord& tick, char* text, std::size_t size) {
  std::size_t length = 0;
  // The loop stops once the buffer is full; an oversized count from a cut line is brought down to
  // size − 1 on return.
  for (int c = 0; c < music::ChannelCount && length < size; ++c) {
    const music::ChannelState& channel = music::Channels[c];
    length += static_cast<std::size_t>(
        std::snprintf(text + length, size - length, "%" PRIu64 "\t%c\t%d\t%u\t%u\t%u\t%u\t%u\n", tick.Interrupt,
                      tick.RowTick ? 'R' : 'E', c, unsigned{channel.Period}, unsigned{channel.Frequency},
                      unsigned{channel.Volume}, unsigned{channel.Trigger}, unsigned{channel.StartOffset}));
  }
  return length < size ? length : size - 1;
}

}  // namespace modplayer
