/*
 * Writes gusplay's status line straight into colour text memory on the row the BIOS records for
 * the cursor, without moving the cursor. ShowTickStatus builds the line from a TickRecord, the
 * module header and the player's state, and ShowStatus writes it.
 */
#include "modplayer/Status.h"

#include <cstdio>

#include "modplayer/Traces.h"
#include "music/Module.h"
#include "pc/BiosData.h"
#include "pc/Pc.h"
#include "pc/VgaRegisters.h"

namespace modplayer {
namespace {

constexpr std::uint8_t LightGreyOnBlack = 0x07;

}  // namespace

void ShowStatus(const char* text) {
  // The byte after the start of the BIOS cursor table is read as the cursor's row.
  const std::uint8_t row = pc::Segment(pc::bios::DataSegment)[pc::bios::CursorPositions + 1];
  std::uint8_t* cell = pc::Segment(pc::vga::TextSegment) + row * pc::vga::TextColumns * 2;
  bool ended = false;
  for (int column = 0; column < pc::vga::TextColumns; ++column, cell += 2) {
    // Once the terminator is seen, `ended` stays true and `text` is not read again, so a short
    // string leaves the rest of the row blank. Text longer than the row is cut at TextColumns.
    ended = ended || text[column] == '\0';
    cell[0] = ended ? ' ' : static_cast<std::uint8_t>(text[column]);
    cell[1] = LightGreyOnBlack;
  }
}

void ShowTickStatus(const TickRecord& tick) {
  const unsigned position = tick.Position & 0x7F;
  const double seconds = static_cast<double>(tick.Interrupt * music::MillisecondDivisor) / pc::pit::InputHz;
  const int minutes = static_cast<int>(seconds) / 60;
  char line[96];
  // %04.1f pads the seconds to two digits, so 62.5 s shows as "1:02.5".
  std::snprintf(line, sizeof line, "position %u/%u  pattern %u  row %2u  speed %2u  %3u ticks/s  %d:%04.1f", position,
                unsigned{music::Header.SongLength}, unsigned{music::Header.OrderList[position]}, PlayedRow(),
                unsigned{music::Player.Speed}, TicksPerSecondOf(music::Player.TickIncrement), minutes,
                seconds - 60 * minutes);
  ShowStatus(line);
}

}  // namespace modplayer
