#pragma once
// Gouraud-shaded polygons into the FrameBuffer, clipped to 320 x 200.
#include <cstdint>

namespace render3d {

inline constexpr int ScreenWidth = 320;
inline constexpr int ScreenHeight = 200;

// 320 x 200 colour numbers: the object is drawn into it, and each
// composition leaves in it the text pixels it used.
extern std::uint8_t FrameBuffer[ScreenWidth * ScreenHeight];

// Draws PolygonVertices: the colour runs linearly down the edges and across each row.
void DrawGouraudTriangle();
// One row from column xl to xr (xl <= xr), colour cl to cr in 8.8 steps
// taken from the whole span, so clipping keeps the gradient.
void FillGouraudSpan(int row, std::int16_t xl, std::int16_t xr, std::uint8_t cl, std::uint8_t cr);

}  // namespace render3d
