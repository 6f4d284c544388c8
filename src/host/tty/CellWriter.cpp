#include "tty/CellWriter.h"

#include <cstdlib>

#include "codepage/Cp437.h"
#include "terminal/TextScreen.h"

namespace host {
namespace {

// The 256-colour palette's cube steps, and its 24 greys (8 + 10k).
constexpr int CubeLevels[6] = {0, 95, 135, 175, 215, 255};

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
  const int grey = std::min(23, std::max(0, ((r + g + b) / 3 - 3) / 10));
  const int level = 8 + 10 * grey;
  return Distance(r, g, b, level, level, level) < Distance(r, g, b, CubeLevels[cr], CubeLevels[cg], CubeLevels[cb])
             ? 232 + grey
             : cube;
}

void CellWriter::AppendColour(bool foreground, std::uint32_t colour, std::string& out) const {
  out += foreground ? "\x1b[38;" : "\x1b[48;";
  if (colours_ == TerminalColours::TrueColour) {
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

void CellWriter::Write(const TerminalCells& cells, std::string& out) {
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
  shown_ = cells;
}

}  // namespace host
