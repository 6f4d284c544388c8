#pragma once
// What a terminal of a given size shows of a retrace, as cells. Mode 13h is
// drawn in half blocks, two pixels a cell one above the other (cells are
// about twice as tall as wide, so these pixels are square), at 4:3, as large
// as the terminal allows and centred; each pixel is the picture's pixel
// nearest its centre: column x of W takes source column (2x + 1) * 320 / 2W,
// row y of H source row (2y + 1) * 200 / 2H. Text mode is the 80 x 25 text
// screen cell for cell, centred (clipped on a smaller terminal), in the
// attributes' colours as the end screen is printed.
#include <array>
#include <cstdint>
#include <vector>

#include "machine/Machine.h"

namespace host {

struct TerminalCell {
  // The character, and colours: 0xRRGGBB, or a text cell's attribute with TextAttribute set.
  char32_t glyph = U' ';
  std::uint32_t foreground = 0, background = 0;
  bool operator==(const TerminalCell&) const = default;
};

inline constexpr std::uint32_t TextAttribute = 0x1000000;
inline constexpr char32_t UpperHalfBlock = U'\u2580';

struct TerminalCells {
  int columns = 0, rows = 0;
  std::vector<TerminalCell> cells;  // row by row
  // On a terminal that shows pixels, a retrace in mode 13h comes as its
  // picture instead: 320 x 200 colour numbers, the DAC as 8-bit values, and
  // the terminal's size in pixels (0 when it does not say).
  bool isPicture = false;
  std::vector<std::uint8_t> picture;
  std::array<std::uint8_t, 768> palette{};
  int pixelWidth = 0, pixelHeight = 0;
};

// Where the picture stands on a terminal of `columns` x `rows` cells, in cells.
struct PicturePlace {
  int left = 0, top = 0, width = 0, height = 0;  // height in cells: two pixel rows each
};
PicturePlace PlacePicture(int columns, int rows);

// What a terminal of `columns` x `rows` cells shows of `frame`: with
// `pixels`, mode 13h as its picture, else as half blocks.
void CellsOfRetrace(const machine::RetraceFrame& frame, int columns, int rows, bool pixels, TerminalCells& into);

}  // namespace host
