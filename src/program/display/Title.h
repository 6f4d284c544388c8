#pragma once
// The title sequence: the carried title picture faded in, held and faded out.
#include <cstddef>
#include <cstdint>

namespace display {

// 320 x 200 pixels, row-major from the top-left, then the picture's Palette.
inline constexpr std::size_t TitlePixelBytes = 64000;
inline constexpr std::size_t TitlePictureSize = TitlePixelBytes + 768;
extern const std::uint8_t TitlePicture[TitlePictureSize];

inline constexpr int TitleHoldFrames = 140;

// Mode 13h, the title faded in from black, held, faded out: 268 retraces.
void ShowTitle();

}  // namespace display
