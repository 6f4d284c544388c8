/*
 * Sets up and drives the BIOS's side of the text screen and the timer. A mode change clears screen
 * memory, loads the default palette, and resets the mode, column, page and cursor bytes in the
 * BIOS data area. Teletype output writes at page 0's cursor, scrolls at the bottom, and moves the
 * cursor through SetCursor. The timer handler counts ticks in the same data area. Cursor state
 * lives only in that memory, so every cursor read and write here goes through it.
 */
#include "machine/Bios.h"

#include <algorithm>
#include <cstring>

#include "machine/Pc.h"

namespace machine {
namespace {

// Text cells cleared as the BIOS clears them: blanks in light grey on black.
void BlankCells(std::uint8_t* cells, int count) {
  for (int i = 0; i < count; ++i) {
    cells[2 * i] = ' ';
    cells[2 * i + 1] = DefaultAttribute;
  }
}

}  // namespace

// Builds 256 colours of three bytes each: 16 from Ega, 16 greys, then 9 blocks of 24 hues. The
// last 8 entries (248 to 255) stay zero.
std::array<std::uint8_t, 768> Bios::DefaultDac() {
  std::array<std::uint8_t, 768> dac{};
  static constexpr std::uint8_t Ega[16][3] = {
      {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
      {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
      {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  static constexpr std::uint8_t Greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  // Each block of 24 hues walks blue, magenta, red, yellow, green, cyan with
  // five levels per component: low, three steps, high.
  static constexpr std::uint8_t Levels[9][5] = {
      {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
  static constexpr std::uint8_t Wheel[24][3] = {
      {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
      {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
      {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
  for (int i = 0; i < 16; ++i) std::copy_n(Ega[i], 3, &dac[i * 3]);
  for (int i = 0; i < 16; ++i) std::fill_n(&dac[(16 + i) * 3], 3, Greys[i]);
  // For each hue and component, Wheel gives an index 0 to 4 into the block's Levels row. Hue 1 of
  // block 0 is {1, 0, 4}, which gives components 16, 0 and 63.
  for (int block = 0; block < 9; ++block)
    for (int hue = 0; hue < 24; ++hue)
      for (int c = 0; c < 3; ++c) dac[(32 + block * 24 + hue) * 3 + c] = Levels[block][Wheel[hue][c]];
  return dac;
}

void Bios::SetVideoMode(std::uint8_t mode) {
  const std::uint8_t number = mode & 0x7F;  // bit 7 asks to keep the screen memory
  if (number != 0x03 && number != 0x13) return;  // other modes are not fitted to this machine
  if (number == 0x13) {
    // Without bit 7, the whole 64 KiB graphics segment is zeroed.
    if (!(mode & 0x80)) std::memset(memory_.At(GraphicsSegment), 0, 0x10000);
    vga_.SetMode(VideoMode::Graphics320x200);
  } else {
    if (!(mode & 0x80)) BlankCells(memory_.At(TextSegment), 0x4000);  // all eight pages
    vga_.SetMode(VideoMode::Text80x25);
  }
  vga_.LoadDac(DefaultDac());
  *memory_.At(BiosData::Segment, BiosData::VideoMode) = number;
  *memory_.At(BiosData::Segment, BiosData::ScreenColumns) = number == 0x13 ? 40 : 80;
  *memory_.At(BiosData::Segment, BiosData::ActivePage) = 0;
  // Sixteen bytes: a column and row pair for each of the eight pages.
  std::memset(memory_.At(BiosData::Segment, BiosData::CursorPositions), 0, 16);
}

void Bios::SetCursor(std::uint8_t page, std::uint8_t row, std::uint8_t column) {
  // page & 7 keeps the index inside the eight pairs. The column is stored before the row, the
  // order CursorColumn and CursorRow read them back.
  std::uint8_t* position = memory_.At(BiosData::Segment, BiosData::CursorPositions + 2 * (page & 7));
  position[0] = column;
  position[1] = row;
}

// Both read only page 0's pair, the page WriteTeletype writes to.
std::uint8_t Bios::CursorColumn() const { return memory_.At(BiosData::Segment, BiosData::CursorPositions)[0]; }
std::uint8_t Bios::CursorRow() const { return memory_.At(BiosData::Segment, BiosData::CursorPositions)[1]; }

void Bios::ScrollTextUp() {
  std::uint8_t* cells = memory_.At(TextSegment);
  constexpr int RowBytes = TextColumns * 2;
  // The regions overlap, hence memmove. Every row but the first moves up one, and the freed last
  // row is blanked. Only the first page scrolls.
  std::memmove(cells, cells + RowBytes, RowBytes * (TextRows - 1));
  BlankCells(cells + RowBytes * (TextRows - 1), TextColumns);
}

void Bios::WriteTeletype(std::uint8_t character) {
  int row = CursorRow();
  int column = CursorColumn();
  switch (character) {
    case 0x07:  // the bell sounds on the speaker, not on the screen
      return;
    // Backspace only moves the cursor left, stopping at column 0. The cell keeps its character.
    case 0x08:
      if (column > 0) --column;
      break;
    case 0x0D:
      column = 0;
      break;
    // Line feed leaves the column as it is, so CR LF is needed to start a line at column 0.
    case 0x0A:
      ++row;
      break;
    default:
      // Only the character byte is written; the cell keeps its attribute.
      memory_.At(TextSegment)[(row * TextColumns + column) * 2] = character;
      if (++column == TextColumns) {
        column = 0;
        ++row;
      }
      break;
  }
  // A call moves the row down by at most one, so reaching TextRows is the only overflow. For
  // example, a character at the last column of the last row wraps to column 0, scrolls the screen,
  // and stays on the last row.
  if (row == TextRows) {
    ScrollTextUp();
    row = TextRows - 1;
  }
  SetCursor(0, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column));
}

void BiosTimerInterrupt() {
  std::uint8_t* data = pc::Segment(BiosData::Segment);
  std::uint32_t ticks;
  // The tick count is four bytes in the data area, copied in and out because that memory is bytes.
  std::memcpy(&ticks, data + BiosData::TimerTicks, 4);
  // 1,573,040 interrupts make a day of 24 hours at 18.2 a second.
  if (++ticks >= 0x1800B0) {
    ticks = 0;
    data[BiosData::MidnightFlag] = 1;
  }
  std::memcpy(data + BiosData::TimerTicks, &ticks, 4);
  // Port 20h is the interrupt controller's command port. Writing 20h there ends the interrupt so
  // that the controller can deliver the next one.
  pc::Out8(0x20, 0x20);
}

}  // namespace machine
