#pragma once
// The 80 x 25 colour text screen as a host shows it: the cells of B800h and
// the BIOS cursor, turned into UTF-8 lines, with ANSI colours for a terminal.
#include <array>
#include <cstdint>
#include <string>

namespace machine {
class Machine;
}

namespace host {

struct TextScreen {
  std::array<std::uint8_t, 80 * 25 * 2> cells{};  // character, attribute
  std::uint8_t cursorRow = 0;
  std::uint8_t cursorColumn = 0;

  static TextScreen Of(const machine::Machine& machine);
};

// The ANSI colours of a text cell's attribute, every other attribute reset:
// the 16 CGA colours as the terminal's 16, the blink bit as blinking.
std::string AttributeSgr(std::uint8_t attribute);
// All 25 rows, trailing blanks dropped, each ended by a newline.
std::string RenderAllRows(const TextScreen& screen);
// The rows down to the last one that holds something or the cursor's. On a
// terminal of 80 columns or more, in the attributes' colours, leaving the
// terminal's cursor where the BIOS cursor stands when nothing is printed
// below it (else under the last row, so that the shell's prompt never
// covers what was printed); on a narrower one, plain and each row clipped
// to `columns`, never wrapped.
std::string RenderForStdout(const TextScreen& screen, bool terminal, int columns = 80);
// The last row that holds a character, without its leading and trailing blanks.
std::string LastLine(const TextScreen& screen);
// How many columns the terminal on `fd` has, or 80 when it does not say.
int TerminalColumns(int fd);

}  // namespace host
