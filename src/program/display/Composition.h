#pragma once
// The frame: the object's FrameBuffer plus the TextLayer, the page rows
// shifted left in a cosine wave whose phase is the second rotation angle.
#include <cstdint>

#include "render3d/Spans.h"

namespace display {

using render3d::FrameBuffer;
using render3d::ScreenHeight;
using render3d::ScreenWidth;
inline constexpr int PageRows = 160;  // rows 160 to 199 are the banner, never shifted

// Entry i: the integer nearest to 8 + 8 sin(2 pi i / 256). Only even entries are read.
extern const std::uint8_t WaveTable[256];

// The left shift of page row `row` (0 to 159) at a phase, 0 to 16 pixels.
std::uint8_t WaveOffset(int row, std::uint8_t phase);
// Writes every screen pixel as FrameBuffer + shifted TextLayer and refills
// the FrameBuffer with the text pixels used.
void ComposeFrame();

}  // namespace display
