/*
 * Emulates the BIOS video, data-area and timer services on the machine's Memory and Vga. Setting a
 * mode clears the screen buffer unless the keep-memory bit is given. It then switches the Vga,
 * reloads the default DAC and records the mode, columns, page and cursors at segment 0040h. The
 * cursor and teletype calls keep their position only in that data area, so a program reading it
 * sees what WriteTeletype did. TimerTick keeps the tick count there as well.
 */
#include "machine/Bios.h"

#include <algorithm>
#include <cstring>

#include "pc/BiosData.h"
#include "pc/VgaRegisters.h"

namespace machine {

using namespace pc::vga;
namespace data = pc::bios;

namespace {

// Text cells cleared as the BIOS clears them: blanks in light grey on black.
void BlankCells(std::uint8_t* cells, int count) {
  // A cell is two bytes, the character and then its attribute, so count cells fill 2 x count
  // bytes.
  for (int i = 0; i < count; ++i) {
    cells[2 * i] = ' ';
    cells[2 * i + 1] = DefaultAttribute;
  }
}

}  // namespace

// Entries 0-15 hold the EGA colours, 16-31 the greys, and 32-247 nine blocks of 24 hues. Entries
// 248-255 stay zero from Dac{}.
Dac Bios::DefaultDac() {
  Dac dac{};
  static constexpr std::uint8_t Ega[16][3] = {
      {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
      {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  static constexpr std::uint8_t Greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  // Each block of 24 hues walks blue, magenta, red, yellow, green, cyan with
  // five levels per component: low, three steps, high.
  static constexpr std::uint8_t Levels[9][5] = {{0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
                                                {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
                                                {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
  static constexpr std::uint8_t Wheel[24][3] = {{0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3},
                                                {4, 0, 2}, {4, 0, 1}, {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0},
                                                {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0}, {0, 4, 0}, {0, 4, 1},
                                                {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
  for (std::size_t i = 0; i < 16; ++i) std::copy_n(Ega[i], 3, &dac[i * 3]);
  for (std::size_t i = 0; i < 16; ++i) std::fill_n(&dac[(16 + i) * 3], 3, Greys[i]);
  // Wheel picks a level index per component and Levels turns it into a value. Entry 64 is block 1,
  // hue 8 = {4,0,0}, which gives (63,31,31).
  for (std::size_t block = 0; block < 9; ++block)
    for (std::size_t hue = 0; hue < 24; ++hue)
      for (std::size_t c = 0; c < 3; ++c) dac[(32 + block * 24 + hue) * 3 + c] = Levels[block][Wheel[hue][c]];
  return dac;
}

void Bios::SetVideoMode(std::uint8_t mode) {
  // The keep-memory bit is stripped before the mode is compared, so mode 13h with it set still
  // counts as graphics.
  const std::uint8_t number = mode & static_cast<std::uint8_t>(~KeepMemory);
  // An unfitted mode changes nothing at all: no memory, no Vga state, no data area.
  if (number != TextMode && number != GraphicsMode) return;  // other modes are not fitted to this machine
  if (number == GraphicsMode) {
    if (!(mode & KeepMemory)) std::memset(memory_.At(GraphicsSegment), 0, 0x10000);
    vga_.SetMode(VideoMode::Graphics320x200);
  } else {
    if (!(mode & KeepMemory)) BlankCells(memory_.At(TextSegment), 0x4000);  // all eight pages
    vga_.SetMode(VideoMode::Text80x25);
  }
  // The DAC is reloaded even when memory is kept, so colours the program set are lost on every
  // mode change.
  vga_.LoadDac(DefaultDac());
  *memory_.At(data::DataSegment, data::VideoMode) = number;
  *memory_.At(data::DataSegment, data::ScreenColumns) = number == GraphicsMode ? 40 : 80;
  *memory_.At(data::DataSegment, data::ActivePage) = 0;
  // These 16 bytes are the eight pages' cursor words, so every page's cursor goes home.
  std::memset(memory_.At(data::DataSegment, data::CursorPositions), 0, 16);
}

// page & 7 keeps the write inside the eight cursor words. The column goes in the low byte and the
// row in the high byte.
void Bios::SetCursor(std::uint8_t page, std::uint8_t row, std::uint8_t column) {
  std::uint8_t* position =
      memory_.At(data::DataSegment, static_cast<std::uint16_t>(data::CursorPositions + 2 * (page & 7)));
  position[0] = column;
  position[1] = row;
}

// Both getters read page 0's cursor only, which is the page WriteTeletype uses.
std::uint8_t Bios::CursorColumn() const { return memory_.At(data::DataSegment, data::CursorPositions)[0]; }
std::uint8_t Bios::CursorRow() const { return memory_.At(data::DataSegment, data::CursorPositions)[1]; }

void Bios::ScrollTextUp() {
  std::uint8_t* cells = memory_.At(TextSegment);
  constexpr int RowBytes = TextColumns * 2;
  // The rows move up by one, so row 0 is lost, and the freed last row is blanked with the default
  // attribute.
  std::memmove(cells, cells + RowBytes, RowBytes * (TextRows - 1));
  BlankCells(cells + RowBytes * (TextRows - 1), TextColumns);
}

void Bios::WriteTeletype(std::uint8_t character) {
  int row = CursorRow();
  int column = CursorColumn();
  switch (character) {
    case 0x07:  // the bell sounds on the speaker, not on the screen
      return;
    case 0x08:
      // Backspace only moves the cursor, stops at column 0 and erases nothing.
      if (column > 0) --column;
      break;
    case 0x0D: column = 0; break;
    case 0x0A: ++row; break;
    default:
      // Only the character byte is written; the cell keeps the attribute it already had.
      memory_.At(TextSegment)[(row * TextColumns + column) * 2] = character;
      if (++column == TextColumns) {
        column = 0;
        ++row;
      }
      break;
  }
  // A line feed, or a wrap, on the last row takes the row one past the end. One scroll puts it
  // back on the last row.
  if (row == TextRows) {
    ScrollTextUp();
    row = TextRows - 1;
  }
  SetCursor(0, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column));
}

void Bios::TimerTick() {
  std::uint8_t* area = memory_.At(data::DataSegment);
  std::uint32_t ticks;
  // The count is read with memcpy because the data area is a byte array with no alignment for a
  // 32-bit value.
  std::memcpy(&ticks, area + data::TimerTicks, 4);
  // At TicksPerDay the count restarts from 0 and the midnight flag is raised for the program to
  // see.
  if (++ticks >= data::TicksPerDay) {
    ticks = 0;
    area[data::MidnightFlag] = 1;
  }
  std::memcpy(area + data::TimerTicks, &ticks, 4);
}

}  // namespace machine
