// Makes assets/endscreen.bin: the 80 x 22 text screen left behind at exit,
// two bytes a cell (code page 437 character, attribute), row-major.
//
//   make_endscreen OUTPUT
//
// Rows 0-4: a box with the event; rows 5-13: the logo in blocks and shades;
// rows 14-21: a box with the contacts and the web address.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "WriteOutput.h"
#include "codepage/Cp437.h"

namespace {

constexpr int Columns = 80;
constexpr int Rows = 22;

// The only colours the screen uses.
constexpr std::uint8_t Blue = 1, Grey = 7, DarkGrey = 8, LightBlue = 9, LightCyan = 11, White = 15;
constexpr std::uint8_t BlueOnMagenta = 0x59;

std::array<std::uint8_t, Columns * Rows * 2> screen;

void Put(int row, int column, char32_t character, std::uint8_t attribute) {
  const auto code = host::UnicodeToCp437(character);
  if (!code) {
    std::fprintf(stderr, "make_endscreen: U+%04X has no code page 437 character\n", static_cast<unsigned>(character));
    std::exit(1);
  }
  const auto cell = static_cast<std::size_t>((row * Columns + column) * 2);
  screen[cell] = *code;
  screen[cell + 1] = attribute;
}

void Write(int row, int column, const std::string& text, std::uint8_t attribute) {
  for (std::size_t at = 0; at < text.size();) Put(row, column++, *host::NextUtf8(text, &at), attribute);
}

int Width(const std::string& text) {
  int width = 0;
  for (std::size_t at = 0; at < text.size(); ++width) host::NextUtf8(text, &at);
  return width;
}

void Centre(int row, const std::string& text, std::uint8_t attribute) {
  Write(row, (Columns - Width(text)) / 2, text, attribute);
}

void Box(int top, int bottom, std::uint8_t attribute) {
  for (int column = 1; column < Columns - 1; ++column) {
    Put(top, column, U'─', attribute);
    Put(bottom, column, U'─', attribute);
  }
  for (int row = top + 1; row < bottom; ++row) {
    Put(row, 0, U'│', attribute);
    Put(row, Columns - 1, U'│', attribute);
  }
  Put(top, 0, U'┌', attribute);
  Put(top, Columns - 1, U'┐', attribute);
  Put(bottom, 0, U'└', attribute);
  Put(bottom, Columns - 1, U'┘', attribute);
}

// The logo's letters, six rows tall; '#' is a full block.
const std::vector<std::array<const char*, 6>> Letters = {
    {"##   ##", "##  ## ", "#####  ", "##  ## ", "##   ##", "##   ##"},        // K
    {"##   ##", " ## ## ", "  ###  ", "  ###  ", "  ###  ", "  ###  "},        // Y
    {"##    ##", "###  ###", "## ## ##", "##    ##", "##    ##", "##    ##"},  // M
    {"  ###  ", " ## ## ", "##   ##", "#######", "##   ##", "##   ##"},        // A
    {"#######", "#######", "  ###  ", "  ###  ", "  ###  ", "  ###  "},        // T
    {"##", "##", "##", "##", "##", "##"},                                      // I
    {" ######", "##     ", "##     ", "##     ", "##     ", " ######"},        // C
};

void Logo(int top) {
  constexpr int Gap = 3;
  int width = -Gap;
  for (const auto& letter : Letters) width += static_cast<int>(std::string(letter[0]).size()) + Gap;
  const int left = (Columns - width) / 2;
  std::vector<std::string> cells(6, std::string(Columns, ' '));
  int column = left;
  for (const auto& letter : Letters) {
    for (std::size_t row = 0; row < 6; ++row) {
      const std::string line = letter[row];
      for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#') cells[row][static_cast<std::size_t>(column) + i] = '#';
    }
    column += static_cast<int>(std::string(letter[0]).size()) + Gap;
  }
  // A bar of shades above; below, the letters' shadow falls one cell down and right.
  for (int c = 0; c < Columns; ++c) {
    const int distance = c < Columns / 2 ? c : Columns - 1 - c;
    Put(top, c, distance < 6 ? U'░' : distance < 14 ? U'▒' : U'▓', Blue);
  }
  for (int row = 0; row < 7; ++row) {
    for (int c = 0; c < Columns; ++c) {
      const auto r = static_cast<std::size_t>(row), k = static_cast<std::size_t>(c);
      const bool letter = row < 6 && cells[r][k] == '#';
      const bool shadow = row > 0 && c > 0 && cells[r - 1][k - 1] == '#';
      if (letter) {
        Put(top + 1 + row, c, U'█', row < 2 ? White : row < 4 ? LightCyan : LightBlue);
      } else if (shadow) {
        Put(top + 1 + row, c, U'▒', DarkGrey);
      }
    }
  }
  // The tagline between two magenta caps: bright blue on magenta is too dim to
  // read as text, so the words stand in light cyan on black.
  const std::string words = " the demoscene party by the ferry quay ";
  const std::string cap = "  \u25A0 ";
  const int start = (Columns - Width(words) - 2 * Width(cap)) / 2;
  Write(top + 8, start, cap, BlueOnMagenta);
  Write(top + 8, start + Width(cap), words, LightCyan);
  Write(top + 8, start + Width(cap) + Width(words), " \u25A0  ", BlueOnMagenta);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_endscreen OUTPUT\n");
    return 2;
  }
  for (int row = 0; row < Rows; ++row)
    for (int column = 0; column < Columns; ++column) Put(row, column, U' ', Grey);

  Box(0, 4, LightBlue);
  Centre(1, "K Y M A T I C   2 0 2 7", White);
  Centre(3, "Friday 23 - Sunday 25 July 2027  \u00B7  Old Ferry Hall, Norrvik harbour", LightCyan);

  Logo(5);

  Box(14, 21, Blue);
  Write(15, 3, "Thanks for watching. Three days of demos, music and pixels by the sea.", Grey);
  Write(17, 3, "orgas", DarkGrey);
  Write(17, 13, "orga@kymatic.example.org", LightCyan);
  Write(17, 42, "compos", DarkGrey);
  Write(17, 51, "compos@kymatic.example.org", LightCyan);
  Write(18, 3, "tickets", DarkGrey);
  Write(18, 13, "tickets@kymatic.example.org", LightCyan);
  Write(18, 42, "irc", DarkGrey);
  Write(18, 51, "#kymatic on irc.example.org", LightCyan);
  Write(20, 3, "web", DarkGrey);
  Write(20, 13, "https://kymatic.example.org/2027", White);
  Write(20, 51, "code \u2219 gfx \u2219 music: orgas", DarkGrey);

  return tools::WriteOutput("make_endscreen", argv[1], screen.data(), screen.size());
}
