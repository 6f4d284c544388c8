#pragma once
// Turns terminal cells into what a terminal is sent: only the cells that
// differ from what it shows, the cursor moved only where a run of them
// breaks, a colour sent only when it changes. Colours as 24-bit values
// (terminals that announce truecolor in COLORTERM) or as the nearest of the
// 256-colour palette's cube and greys. A picture goes as sixels or a kitty
// image, whole, when it differs from the one shown.
#include <cstdint>
#include <string>

#include "cli/Options.h"
#include "tty/PixelPicture.h"
#include "tty/TerminalCells.h"

namespace host {

// The index in the 256-colour palette nearest to a 0xRRGGBB colour.
int NearestOf256(std::uint32_t rgb);

class CellWriter {
 public:
  // `graphics`: Kitty, Sixel, TrueColour or Colours256, as the terminal takes them.
  explicit CellWriter(TerminalGraphics graphics) : graphics_(graphics) {}

  // Appends to `out` what makes the terminal show `cells`. After a change of
  // size, and at first, everything is drawn over a cleared screen.
  void Write(const TerminalCells& cells, std::string& out);
  // The terminal shows something else now (it was cleared, or came back from
  // a suspension): the next Write draws everything.
  void Forget() { shown_.cells.clear(); }

 private:
  void WritePicture(const TerminalCells& cells, std::string& out);
  void AppendColours(const TerminalCell& cell, std::string& out);
  void AppendColour(bool foreground, std::uint32_t colour, std::string& out) const;

  TerminalGraphics graphics_;
  std::vector<std::uint8_t> scaled_;
  TerminalCells shown_;
  // The colours the terminal writes with now; Unknown after a reset.
  static constexpr std::uint32_t Unknown = 0x2000000;
  TerminalCell pen_{U' ', Unknown, Unknown};
};

}  // namespace host
