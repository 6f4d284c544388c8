#include "display/Composition.h"

#include <cstring>

#include "pc/Pc.h"
#include "pc/VgaRegisters.h"
#include "render3d/Rotation.h"
#include "text/Pages.h"

namespace display {

std::uint8_t WaveOffset(int row, std::uint8_t phase) {
  // 8-bit arithmetic: the index is always even, and the wave repeats every 128 rows.
  const auto index = static_cast<std::uint8_t>(2 * (PageRows - row) + 2 * phase);
  return WaveTable[index];
}

void ComposeFrame() {
  std::uint8_t* screen = pc::Segment(pc::vga::GraphicsSegment);
  const std::uint8_t phase = render3d::RotationAngles[1];
  for (int row = 0; row < ScreenHeight; ++row) {
    const int offset = row < PageRows ? WaveOffset(row, phase) : 0;
    const int start = row * ScreenWidth;
    // The text is read linearly: past the row's end it runs into the next
    // row, and for row 159 into the banner's top row.
    const std::uint8_t* text = text::TextLayer + start + offset;
    std::uint8_t* frame = FrameBuffer + start;
    std::uint8_t* out = screen + start;
    // Four pixels to one 32-bit addition: no pixel sum reaches 256, so no
    // carry crosses into the next pixel.
    for (int x = 0; x < ScreenWidth; x += 4) {
      std::uint32_t textPixels, framePixels;
      std::memcpy(&textPixels, text + x, 4);
      std::memcpy(&framePixels, frame + x, 4);
      const std::uint32_t sum = framePixels + textPixels;
      std::memcpy(out + x, &sum, 4);
      std::memcpy(frame + x, &textPixels, 4);
    }
  }
}

}  // namespace display
