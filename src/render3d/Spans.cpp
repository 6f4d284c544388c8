#include "render3d/Spans.h"

#include <cstring>

#include "render3d/ScanConversion.h"

namespace render3d {

std::uint8_t FrameBuffer[ScreenWidth * ScreenHeight];

void FillGouraudSpan(int row, std::int16_t xl, std::int16_t xr, std::uint8_t cl, std::uint8_t cr) {
  constexpr int RightColumn = ScreenWidth - 1;
  if (xr < 0 || xl > RightColumn) return;
  const int width = xr - xl + 1;
  const auto step = static_cast<std::int16_t>(256 * (cr - cl) / width);
  int right = xr > RightColumn ? RightColumn : xr;
  auto colour = static_cast<std::uint16_t>(256 * cl);  // 8.8: the high byte is the pixel
  int x = xl;
  if (x < 0) {
    colour = static_cast<std::uint16_t>(colour + -x * step);
    x = 0;
  }
  std::uint8_t* pixel = FrameBuffer + row * ScreenWidth;
  const auto put = [&] {
    pixel[x++] = static_cast<std::uint8_t>(colour >> 8);
    colour = static_cast<std::uint16_t>(colour + step);
  };
  if (right - x + 1 <= 4) {
    while (x <= right) put();
    return;
  }
  if (x & 1) put();
  // Pairs as 16-bit stores on even columns, leaving one or two pixels at the end.
  while (right - x + 1 > 2) {
    const std::uint16_t first = colour >> 8;
    colour = static_cast<std::uint16_t>(colour + step);
    const auto pair = static_cast<std::uint16_t>(first | (colour & 0xFF00));
    colour = static_cast<std::uint16_t>(colour + step);
    std::memcpy(pixel + x, &pair, 2);
    x += 2;
  }
  while (x <= right) put();
}

void DrawGouraudTriangle() {
  const RowRange rows = FindRowRange();
  if (rows.last <= 0) return;    // lowest point on row 0 or above
  if (rows.first >= 199) return;  // highest point on row 199 or below
  // A polygon flat on one row has no edges to walk, and its row is left undrawn.
  if (!ScanEdges()) return;
  for (int y = rows.first; y <= rows.last; ++y) {
    const EdgeEntry& down = EdgeTables.down[y];
    const EdgeEntry& up = EdgeTables.up[y];
    if (down.x > up.x) {
      FillGouraudSpan(y, up.x, down.x, up.colour, down.colour);
    } else {
      FillGouraudSpan(y, down.x, up.x, down.colour, up.colour);
    }
  }
}

}  // namespace render3d
