#pragma once
// The ROM BIOS as the program meets it: video services of interrupt 10h (set
// mode, set cursor, teletype output), the BIOS data area at 0040h, and the
// timer handler that interrupt 8 points to at power-on.
#include <array>
#include <cstdint>

#include "machine/Memory.h"
#include "machine/Vga.h"

namespace machine {

inline constexpr std::uint8_t DefaultAttribute = 0x07;  // light grey on black

class Bios {
 public:
  Bios(Memory& memory, Vga& vga) : memory_(memory), vga_(vga) {}

  // Interrupt 10h service 00h. Modes 03h and 13h: clears the screen memory,
  // homes the cursor and loads the default colours into the DAC.
  void SetVideoMode(std::uint8_t mode);
  // Interrupt 10h service 02h.
  void SetCursor(std::uint8_t page, std::uint8_t row, std::uint8_t column);
  std::uint8_t CursorRow() const;
  std::uint8_t CursorColumn() const;
  // Interrupt 10h service 0Eh on the text screen, page 0: the character at the
  // cursor in the cell's own colour, then the cursor moves on; CR, LF, BS and
  // BEL act as controls and the screen scrolls up at the bottom.
  void WriteTeletype(std::uint8_t character);

  // The colours a VGA BIOS loads into the DAC with mode 13h: the 16 EGA
  // colours, 16 greys, 216 hues at three intensities and saturations, 8 black.
  static Dac DefaultDac();

  // The ROM's handler of interrupt 8: counts the ticks since midnight at
  // 0040:006C. The machine ends the interrupt at the controller for it.
  void TimerTick();

 private:
  void ScrollTextUp();

  Memory& memory_;
  Vga& vga_;
};

}  // namespace machine
