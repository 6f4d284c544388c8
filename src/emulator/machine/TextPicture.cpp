/*
 * Renders an 80 x 25 text screen of character and attribute pairs into a 720 x 400 picture of
 * colour numbers. The retrace count drives both blink phases. Each cell's font rows are widened to
 * nine pixels, and the cursor lines are overdrawn.
 */
#include "machine/TextPicture.h"

namespace machine {
namespace {

constexpr int Columns = 80, Rows = 25, CellWidth = 9, CellHeight = 16;
constexpr int CursorFirstLine = 13, CursorLastLine = 14;
constexpr std::uint64_t CursorBlinkFrames = 8, CharacterBlinkFrames = 16;

bool RepeatsEighthColumn(std::uint8_t character) { return character >= 0xC0 && character <= 0xDF; }

}  // namespace

void DrawTextPicture(const std::uint8_t* cells, int cursorRow, int cursorColumn, std::uint64_t retrace,
                     std::uint8_t* picture) {
  // With 8 frames a phase, the cursor shows for retraces 0-7, hides for 8-15, and shows again from
  // 16.
  const bool cursorShown = (retrace / CursorBlinkFrames) % 2 == 0;
  const bool blinkersShown = (retrace / CharacterBlinkFrames) % 2 == 0;
  for (int row = 0; row < Rows; ++row)
    for (int column = 0; column < Columns; ++column) {
      const std::uint8_t character = cells[(row * Columns + column) * 2];
      const std::uint8_t attribute = cells[(row * Columns + column) * 2 + 1];
      const std::uint8_t background = (attribute >> 4) & 7;
      // A cell with bit 7 set is drawn all in background during the hidden phase.
      const std::uint8_t foreground = (attribute & 0x80) && !blinkersShown ? background : attribute & 0x0F;
      const bool cursorHere = cursorShown && row == cursorRow && column == cursorColumn;
      for (int line = 0; line < CellHeight; ++line) {
        std::uint16_t bits = VgaFont[character * CellHeight + line];
        // Shifting left one bit makes 9 columns, with the font's left column at bit 8. Bit 0
        // copies the eighth column only for C0h-DFh.
        bits = static_cast<std::uint16_t>(bits << 1 | (RepeatsEighthColumn(character) ? bits & 1 : 0));
        std::uint8_t ink = foreground;
        if (cursorHere && line >= CursorFirstLine && line <= CursorLastLine) {
          bits = 0x1FF;
          ink = attribute & 0x0F;  // the cursor does not blink with the character
        }
        std::uint8_t* out = picture + (row * CellHeight + line) * TextPictureWidth + column * CellWidth;
        // Pixel x reads bit 8 - x, so x = 0 is the leftmost column.
        for (int x = 0; x < CellWidth; ++x) out[x] = (bits >> (CellWidth - 1 - x)) & 1 ? ink : background;
      }
    }
}

}  // namespace machine
