/*
 * Turns one retrace into what the terminal should show. On a terminal that shows pixels, mode 13h
 * comes as the raw 320 x 200 picture and its palette. Otherwise it becomes a grid of cells. In
 * mode 13h, PlacePicture sizes a 4:3 area and DrawGraphics fills it with half blocks. In text
 * mode, DrawText copies the 80 x 25 screen, centred.
 */
#include "tty/TerminalCells.h"

#include <algorithm>

#include "codepage/Cp437.h"
#include "screen/Picture.h"

namespace host {
namespace {

constexpr int Width = 320, Height = 200, TextColumns = 80, TextRows = 25;

std::uint32_t Colour(const machine::Dac& dac, std::uint8_t index) {
  const std::size_t at = index * 3u;
  // Packs the entry's three DAC values, each passed through DacTo8Bit, as 0xRRGGBB.
  return static_cast<std::uint32_t>(DacTo8Bit(dac[at]) << 16 | DacTo8Bit(dac[at + 1]) << 8 | DacTo8Bit(dac[at + 2]));
}

void DrawGraphics(const machine::RetraceFrame& frame, TerminalCells& into) {
  const PicturePlace place = PlacePicture(into.columns, into.rows);
  const int pixelRows = 2 * place.height;
  for (int y = 0; y < place.height; ++y) {
    // Cell row y holds pixel rows 2y and 2y + 1, each sampled at its centre. With 25 cell rows (50
    // pixel rows), y = 0 takes source rows 200 / 100 = 2 and 600 / 100 = 6.
    const int top = (4 * y + 1) * Height / (2 * pixelRows), bottom = (4 * y + 3) * Height / (2 * pixelRows);
    TerminalCell* cell = &into.cells[static_cast<std::size_t>((place.top + y) * into.columns + place.left)];
    for (int x = 0; x < place.width; ++x, ++cell) {
      const int column = (2 * x + 1) * Width / (2 * place.width);
      const std::uint32_t upper = Colour(*frame.dac, frame.screen[top * Width + column]);
      const std::uint32_t lower = Colour(*frame.dac, frame.screen[bottom * Width + column]);
      // A cell of one colour is a blank in it: fewer bytes, and the same to the eye.
      *cell = upper == lower ? TerminalCell{U' ', 0, lower} : TerminalCell{UpperHalfBlock, upper, lower};
    }
  }
}

void DrawText(const machine::RetraceFrame& frame, TerminalCells& into) {
  const int left = std::max(0, (into.columns - TextColumns) / 2), top = std::max(0, (into.rows - TextRows) / 2);
  for (int row = 0; row < std::min(TextRows, into.rows); ++row)
    for (int column = 0; column < std::min(TextColumns, into.columns); ++column) {
      const std::uint8_t* cell = frame.screen + 2 * (row * TextColumns + column);
      // The attribute goes in both colours, marked with TextAttribute to tell it from RGB.
      into.cells[static_cast<std::size_t>((top + row) * into.columns + left + column)] = {
          Cp437ToUnicode(cell[0]), TextAttribute | cell[1], TextAttribute | cell[1]};
    }
}

}  // namespace

PicturePlace PlacePicture(int columns, int rows) {
  // Pixel rows: two a cell, an even number; the width 4/3 of them, within the columns.
  int pixelRows = std::min(2 * rows, columns * 3 / 4) & ~1;
  int width = (pixelRows * 4 + 1) / 3;
  if (width > columns) width = columns;
  // These floors keep a tiny terminal at one cell of two pixel rows.
  pixelRows = std::max(pixelRows, 2);
  width = std::max(width, 1);
  return {(columns - width) / 2, (rows - pixelRows / 2) / 2, width, pixelRows / 2};
}

void CellsOfRetrace(const machine::RetraceFrame& frame, int columns, int rows, bool pixels, TerminalCells& into) {
  into.columns = columns;
  into.rows = rows;
  into.isPicture = pixels && frame.mode == machine::VideoMode::Graphics320x200;
  if (into.isPicture) {
    into.cells.clear();
    // The cells are left empty; TerminalSide::Take adds the terminal's pixel size afterwards.
    into.picture.assign(frame.screen, frame.screen + Width * Height);
    for (std::size_t i = 0; i < into.palette.size(); ++i) into.palette[i] = DacTo8Bit((*frame.dac)[i]);
    return;
  }
  into.cells.assign(static_cast<std::size_t>(columns * rows), TerminalCell{});
  if (frame.mode == machine::VideoMode::Graphics320x200) {
    DrawGraphics(frame, into);
  } else {
    DrawText(frame, into);
  }
}

}  // namespace host
