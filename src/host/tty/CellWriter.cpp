/*
 * Produces the escapes that take a terminal from what it last showed to new cells. Write compares
 * each cell with the copy kept in shown_ and moves the cursor only where changed cells are not
 * consecutive. AppendColours tracks the pen, so colours go out only on change. A picture goes
 * through WritePicture instead and is redrawn whole when it differs. shown_ and pen_ carry state
 * between calls, and each screen clear resets the pen.
 */
#include "tty/CellWriter.h"

#include <algorithm>
#include <cstdlib>

#include "codepage/Cp437.h"
#include "terminal/TextScreen.h"

namespace host {
namespace {

// The 256-colour palette's cube steps, and its 24 greys (8 + 10k).
constexpr int CubeLevels[6] = {0, 95, 135, 175, 215, 255};

// Strict < keeps the lower step on a tie: 115 is 20 from both 95 and 135, giving index 1.
int NearestLevel(int value) {
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (std::abs(CubeLevels[i] - value) < std::abs(CubeLevels[best] - value)) best = i;
  return best;
}

int Distance(int r, int g, int b, int r2, int g2, int b2) {
  return (r - r2) * (r - r2) + (g - g2) * (g - g2) + (b - b2) * (b - b2);
}

void AppendNumber(std::string& out, int number) { out += std::to_string(number); }

}  // namespace

int NearestOf256(std::uint32_t rgb) {
  const int r = static_cast<int>(rgb >> 16 & 0xFF), g = static_cast<int>(rgb >> 8 & 0xFF),
            b = static_cast<int>(rgb & 0xFF);
  const int cr = NearestLevel(r), cg = NearestLevel(g), cb = NearestLevel(b);
  const int cube = 16 + 36 * cr + 6 * cg + cb;
  // The channel mean picks the grey: a mean of 128 gives (128 - 3) / 10 = 12, which is level 128.
  // It is clamped to 0..23.
  const int grey = std::min(23, std::max(0, ((r + g + b) / 3 - 3) / 10));
  const int level = 8 + 10 * grey;
  // For 0x808080 the cube step is 135, at distance 147, and the grey is 128, at distance 0, so the
  // result is 232 + 12 = 244. The grey is chosen only when it is strictly nearer.
  return Distance(r, g, b, level, level, level) < Distance(r, g, b, CubeLevels[cr], CubeLevels[cg], CubeLevels[cb])
             ? 232 + grey
             : cube;
}

void CellWriter::AppendColour(bool foreground, std::uint32_t colour, std::string& out) const {
  out += foreground ? "\x1b[38;" : "\x1b[48;";
  // Every mode except Colours256 sends 24-bit values.
  if (graphics_ != TerminalGraphics::Colours256) {
    out += "2;";
    AppendNumber(out, static_cast<int>(colour >> 16 & 0xFF));
    out += ';';
    AppendNumber(out, static_cast<int>(colour >> 8 & 0xFF));
    out += ';';
    AppendNumber(out, static_cast<int>(colour & 0xFF));
  } else {
    out += "5;";
    AppendNumber(out, NearestOf256(colour));
  }
  out += 'm';
}

void CellWriter::AppendColours(const TerminalCell& cell, std::string& out) {
  // A background carrying TextAttribute is sent as its low byte's AttributeSgr, which resets
  // everything else, so the whole cell becomes the pen.
  if (cell.background & TextAttribute) {
    if (pen_.background != cell.background) out += AttributeSgr(static_cast<std::uint8_t>(cell.background));
    pen_ = cell;
    return;
  }
  // From a text cell's colours, every attribute (blinking) is reset first.
  if (pen_.background != Unknown && (pen_.background & TextAttribute)) {
    out += "\x1b[0m";
    pen_ = {U' ', Unknown, Unknown};
  }
  // A blank shows only its background: the foreground stays as it was.
  if (cell.glyph != U' ' && pen_.foreground != cell.foreground) {
    AppendColour(true, cell.foreground, out);
    pen_.foreground = cell.foreground;
  }
  if (pen_.background != cell.background) {
    AppendColour(false, cell.background, out);
    pen_.background = cell.background;
  }
}

void CellWriter::WritePicture(const TerminalCells& cells, std::string& out) {
  const bool moved = !shown_.isPicture || shown_.columns != cells.columns || shown_.rows != cells.rows ||
                     shown_.pixelWidth != cells.pixelWidth || shown_.pixelHeight != cells.pixelHeight;
  // The same picture and palette at the same size sends nothing.
  if (!moved && shown_.picture == cells.picture && shown_.palette == cells.palette) return;
  // A first picture or a new size clears the screen before drawing.
  if (moved) out += "\x1b[0m\x1b[2J";
  const PixelPlace place =
      PlacePixels(cells.columns, cells.rows, cells.pixelWidth, cells.pixelHeight, graphics_ == TerminalGraphics::Sixel);
  out += "\x1b[";
  // Escape positions count from 1, the place from 0.
  AppendNumber(out, place.top + 1);
  out += ';';
  AppendNumber(out, place.left + 1);
  out += 'H';
  if (graphics_ == TerminalGraphics::Kitty) {
    // Whole multiples of 320 x 240 up to twice, so that the pixels stay
    // square and sharp; the terminal scales the rest onto the cells.
    const int factor = std::clamp(place.width / 320, 1, 2);
    ScalePicture(cells.picture.data(), 320 * factor, 240 * factor, scaled_);
    AppendKittyImage(scaled_, 320 * factor, 240 * factor, cells.palette, place, out);
  } else {
    // Sixels are scaled to exactly the pixel area placed for them.
    ScalePicture(cells.picture.data(), place.width, place.height, scaled_);
    AppendSixels(scaled_, place.width, place.height, cells.palette, out);
  }
  // The pen is set to Unknown, so the next text cell sends its colours afresh.
  pen_ = {U' ', Unknown, Unknown};
  shown_ = cells;
}

void CellWriter::Write(const TerminalCells& cells, std::string& out) {
  if (cells.isPicture) return WritePicture(cells, out);
  if (shown_.isPicture) Forget();  // text over a picture: everything drawn afresh
  // Empty cells mean nothing is known: the first call, or a call after Forget.
  const bool everything = shown_.columns != cells.columns || shown_.rows != cells.rows || shown_.cells.empty();
  if (everything) {
    out += "\x1b[0m\x1b[2J";
    pen_ = {U' ', Unknown, Unknown};
  }
  int cursorRow = -1, cursorColumn = -1;
  for (int row = 0; row < cells.rows; ++row) {
    for (int column = 0; column < cells.columns; ++column) {
      const std::size_t at = static_cast<std::size_t>(row * cells.columns + column);
      const TerminalCell& cell = cells.cells[at];
      if (!everything && shown_.cells[at] == cell) continue;
      // A cell right after the last one written needs no move: changes at columns 3 and 4 send one
      // move, while changes at 3 and 5 send two.
      if (row != cursorRow || column != cursorColumn) {
        out += "\x1b[";
        AppendNumber(out, row + 1);
        out += ';';
        AppendNumber(out, column + 1);
        out += 'H';
      }
      AppendColours(cell, out);
      AppendUtf8(out, cell.glyph);
      cursorRow = row;
      cursorColumn = column + 1;  // autowrap is off: the last column's cursor stays, and is moved
    }
  }
  // The cells just sent become the reference for the next comparison.
  shown_ = cells;
}

}  // namespace host
