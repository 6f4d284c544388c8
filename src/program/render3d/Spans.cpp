#include "render3d/Spans.h"

#include "render3d/Division.h"
#include "render3d/ScanConversion.h"

namespace render3d {

std::uint8_t FrameBuffer[ScreenWidth * ScreenHeight];

namespace {

constexpr int RightColumn = ScreenWidth - 1;

// The span on one row of the frame; inlined into the triangle's row loop,
// where most spans are a pixel or two wide.
inline void FillSpan(std::uint8_t* line, int xl, int xr, std::uint8_t cl, std::uint8_t cr) {
  if (xr < 0 || xl > RightColumn) return;
  if (xl == xr) {
    line[xl] = cl;  // one pixel: the colour at its left end
    return;
  }
  const int width = xr - xl + 1;
  const auto step = static_cast<std::int16_t>(DivideTruncating(256 * (cr - cl), width));
  const int right = xr > RightColumn ? RightColumn : xr;
  auto colour = static_cast<std::uint16_t>(256 * cl);  // 8.8: the high byte is the pixel
  int x = xl;
  if (x < 0) {
    colour = static_cast<std::uint16_t>(colour + -x * step);
    x = 0;
  }
  // The colour adds up in 16 bits that wrap, so pixel i of the run is the
  // high byte of colour + i x step however the sum is taken.
  std::uint8_t* pixel = line + x;
  for (int i = 0; i <= right - x; ++i)
    pixel[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(colour + i * step) >> 8);
}

}  // namespace

void FillGouraudSpan(int row, std::int16_t xl, std::int16_t xr, std::uint8_t cl, std::uint8_t cr) {
  FillSpan(FrameBuffer + row * ScreenWidth, xl, xr, cl, cr);
}

void DrawGouraudTriangle() {
  const RowRange rows = FindRowRange();
  if (rows.last <= 0) return;     // lowest point on row 0 or above
  if (rows.first >= 199) return;  // highest point on row 199 or below
  // A polygon flat on one row has no edges to walk, and its row is left undrawn.
  if (!ScanEdges()) return;
  for (int y = rows.first; y <= rows.last; ++y) {
    const EdgeEntry& down = EdgeTables.down[y];
    const EdgeEntry& up = EdgeTables.up[y];
    std::uint8_t* line = FrameBuffer + y * ScreenWidth;
    if (down.x > up.x) {
      FillSpan(line, up.x, down.x, up.colour, down.colour);
    } else {
      FillSpan(line, down.x, up.x, down.colour, up.colour);
    }
  }
}

}  // namespace render3d
