// The final text screen as the terminal and the record show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "codepage/Cp437.h"
#include "terminal/TextScreen.h"

namespace {

host::TextScreen Screen() {
  host::TextScreen screen;
  for (std::size_t i = 0; i < screen.cells.size(); i += 2) {
    screen.cells[i] = ' ';
    screen.cells[i + 1] = 0x07;
  }
  return screen;
}

void Put(host::TextScreen& screen, int row, int column, const char* text, std::uint8_t attribute) {
  for (; *text; ++text, ++column) {
    const auto cell = static_cast<std::size_t>((row * 80 + column) * 2);
    screen.cells[cell] = static_cast<std::uint8_t>(*text);
    screen.cells[cell + 1] = attribute;
  }
}

TEST(Cp437, BoxBlocksAndControlsMapToUnicode) {
  EXPECT_EQ(host::Cp437ToUnicode(0xDA), U'┌');
  EXPECT_EQ(host::Cp437ToUnicode(0xC4), U'─');
  EXPECT_EQ(host::Cp437ToUnicode(0xB0), U'░');
  EXPECT_EQ(host::Cp437ToUnicode(0xDB), U'█');
  EXPECT_EQ(host::Cp437ToUnicode(0x01), U'☺');
  EXPECT_EQ(host::Cp437ToUnicode(0x00), U' ');
  EXPECT_EQ(host::Cp437ToUnicode('A'), U'A');
  for (int code = 1; code < 256; ++code)
    ASSERT_EQ(host::UnicodeToCp437(host::Cp437ToUnicode(static_cast<std::uint8_t>(code))), code);
  EXPECT_FALSE(host::UnicodeToCp437(U'€'));
}

TEST(TextScreen, PlainTextKeepsAllRowsWithoutTrailingBlanks) {
  host::TextScreen screen = Screen();
  Put(screen, 0, 0, "\xDA\xC4\xBF", 0x09);
  Put(screen, 24, 3, "end", 0x07);
  const std::string text = host::RenderAllRows(screen);
  EXPECT_EQ(text.substr(0, 10), "┌─┐\n");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
  EXPECT_EQ(text.substr(text.size() - 7), "   end\n");
}

TEST(TextScreen, StdoutStopsAtTheCursorOrTheLastUsedRow) {
  host::TextScreen screen = Screen();
  Put(screen, 0, 0, "top", 0x0F);
  screen.cursorRow = 22;
  std::string plain = host::RenderForStdout(screen, false);
  EXPECT_EQ(std::count(plain.begin(), plain.end(), '\n'), 22);
  EXPECT_EQ(plain.find('\x1b'), std::string::npos);

  // On a terminal, its cursor goes to the BIOS cursor's column on the line after the last.
  screen.cursorColumn = 4;
  const std::string coloured = host::RenderForStdout(screen, true);
  EXPECT_NE(coloured.find("\x1b[0;97;40mtop\x1b[0m\n"), std::string::npos);
  EXPECT_EQ(coloured.substr(coloured.size() - 4), "\x1b[4C");
}

TEST(TextScreen, AttributesBecomeAnsiColours) {
  host::TextScreen screen = Screen();
  Put(screen, 0, 0, "a", 0x01);  // blue on black
  Put(screen, 0, 1, "b", 0x59);  // light blue on magenta
  Put(screen, 0, 2, " ", 0x10);  // a blue blank is kept on a terminal
  const std::string row = host::RenderForStdout(screen, true);
  EXPECT_NE(row.find("\x1b[0;34;40ma\x1b[0;94;45mb\x1b[0;30;44m \x1b[0m\n"), std::string::npos) << row;
}

}  // namespace

namespace {

// A program that failed: its message printed below the BIOS cursor, as the
// invitation leaves it when the module is not there.
TEST(TextScreen, AFailedRunLeavesTheTerminalsCursorUnderItsMessage) {
  host::TextScreen screen = Screen();
  Put(screen, 0, 0, "\xDA\xC4\xC4\xBF", 0x1F);
  Put(screen, 23, 0, "C:\\KYMATIC>invite", 0x07);
  Put(screen, 24, 4, "File or path not found!", 0x07);
  screen.cursorRow = 22;
  const std::string shown = host::RenderForStdout(screen, true);
  // Every escape sets a colour; none moves the cursor back up over the message.
  for (std::size_t at = shown.find('\x1b'); at != std::string::npos; at = shown.find('\x1b', at + 1))
    EXPECT_TRUE(shown.compare(at, 4, "\x1b[0;") == 0 || shown.compare(at, 4, "\x1b[0m") == 0) << at;
  EXPECT_EQ(shown.back(), '\n');
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 25);
  EXPECT_EQ(host::LastLine(screen), "File or path not found!");
}

// A terminal narrower than the screen gets plain rows clipped to its width.
TEST(TextScreen, ANarrowTerminalGetsPlainClippedRows) {
  host::TextScreen screen = Screen();
  for (int row = 0; row < 3; ++row) Put(screen, row, 0, std::string(80, '\xDB').c_str(), 0x1E);
  screen.cursorRow = 3;
  const std::string shown = host::RenderForStdout(screen, true, 72);
  EXPECT_EQ(shown.find('\x1b'), std::string::npos);
  std::string row;
  for (int i = 0; i < 72; ++i) row += "\xE2\x96\x88";  // U+2588, a full block
  EXPECT_EQ(shown, row + '\n' + row + '\n' + row + '\n');
}

}  // namespace
