#include "terminal/TextScreen.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <cstring>

#include "codepage/Cp437.h"
#include "machine/Machine.h"

namespace host {
namespace {

constexpr int Columns = 80;
constexpr int Rows = 25;
// CGA colour numbers (blue = 1, red = 4) to ANSI ones (red = 1, blue = 4).
constexpr int CgaToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::uint8_t Character(const TextScreen& screen, int row, int column) {
  return screen.cells[static_cast<std::size_t>((row * Columns + column) * 2)];
}
std::uint8_t Attribute(const TextScreen& screen, int row, int column) {
  return screen.cells[static_cast<std::size_t>((row * Columns + column) * 2 + 1)];
}
bool BlankCharacter(std::uint8_t c) { return c == 0x00 || c == 0x20 || c == 0xFF; }

// Columns up to the last that shows something: a character, or with colour a background.
int UsedColumns(const TextScreen& screen, int row, bool colour) {
  int used = Columns;
  while (used > 0 && BlankCharacter(Character(screen, row, used - 1)) &&
         (!colour || (Attribute(screen, row, used - 1) & 0x70) == 0))
    --used;
  return used;
}

}  // namespace

std::string AttributeSgr(std::uint8_t attribute) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  std::string code = "\x1b[0;";
  code += std::to_string((foreground < 8 ? 30 : 90) + CgaToAnsi[foreground & 7]);
  code += ';' + std::to_string(40 + CgaToAnsi[background]);
  if (attribute & 0x80) code += ";5";  // bit 7 blinks while the BIOS leaves blinking on
  return code + 'm';
}

namespace {

std::string RenderRow(const TextScreen& screen, int row, bool colour) {
  std::string line;
  const int used = UsedColumns(screen, row, colour);
  int shown = -1;
  for (int column = 0; column < used; ++column) {
    const std::uint8_t attribute = Attribute(screen, row, column);
    if (colour && attribute != shown) {
      line += AttributeSgr(attribute);
      shown = attribute;
    }
    AppendUtf8(line, Cp437ToUnicode(Character(screen, row, column)));
  }
  if (colour && shown >= 0) line += "\x1b[0m";
  return line;
}

// The first `columns` characters of a line of UTF-8 without escapes: each
// character of code page 437 is one column wide.
std::string ClipColumns(const std::string& line, int columns) {
  int shown = 0;
  for (std::size_t at = 0; at < line.size(); ++at)
    if ((static_cast<unsigned char>(line[at]) & 0xC0) != 0x80 && shown++ == columns) return line.substr(0, at);
  return line;
}

}  // namespace

TextScreen TextScreen::Of(const machine::Machine& machine) {
  TextScreen screen;
  std::memcpy(screen.cells.data(), machine.TextCells(), screen.cells.size());
  screen.cursorColumn = std::min<std::uint8_t>(machine.CursorColumn(), Columns - 1);
  screen.cursorRow = std::min<std::uint8_t>(machine.CursorRow(), Rows - 1);
  return screen;
}

std::string RenderAllRows(const TextScreen& screen) {
  std::string text;
  for (int row = 0; row < Rows; ++row) text += RenderRow(screen, row, false) + '\n';
  return text;
}

std::string RenderForStdout(const TextScreen& screen, bool terminal, int columns) {
  const bool colour = terminal && columns >= Columns;
  int last = screen.cursorRow - 1;
  for (int row = 0; row < Rows; ++row)
    if (UsedColumns(screen, row, colour) > 0) last = std::max(last, row);
  std::string text;
  for (int row = 0; row <= last; ++row) {
    std::string line = RenderRow(screen, row, colour);
    if (terminal && !colour) line = ClipColumns(line, columns);
    text += line + '\n';
  }
  // The terminal's cursor is now on the line after the last one printed: on
  // the BIOS cursor's row when nothing stands below it.
  if (colour && last + 1 == screen.cursorRow && screen.cursorColumn > 0)
    text += "\x1b[" + std::to_string(screen.cursorColumn) + 'C';
  return text;
}

std::string LastLine(const TextScreen& screen) {
  for (int row = Rows - 1; row >= 0; --row) {
    const std::string line = RenderRow(screen, row, false);
    const std::size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos) return line.substr(first);
  }
  return {};
}

int TerminalColumns(int fd) {
  winsize size{};
  return ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : Columns;
}

}  // namespace host
