#pragma once
// Colour text mode 3 as the VGA draws it: 80 x 25 character cells of 9 x 16
// pixels (720 x 400, shown at 4:3), each cell's character from the VGA's
// font and its colours from the attribute byte: foreground in bits 0-3,
// background in bits 4-6, bit 7 blinking the character (the VGA's default).
// The ninth column repeats the eighth for the line-drawing characters C0h to
// DFh and is background for the rest. The hardware cursor, two scan lines
// (13 and 14) in the cell's foreground colour, blinks every 8 frames; blinking
// characters every 16.
#include <cstdint>

namespace machine {

inline constexpr int TextPictureWidth = 720, TextPictureHeight = 400;

// The VGA's character generator: 256 characters of 16 rows, bit 7 the left column.
extern const std::uint8_t VgaFont[256 * 16];

// Colour numbers 0 to 15 (the DAC's entries) into `picture`, 720 x 400 bytes.
void DrawTextPicture(const std::uint8_t* cells, int cursorRow, int cursorColumn, std::uint64_t retrace,
                     std::uint8_t* picture);

}  // namespace machine
