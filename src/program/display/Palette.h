#pragma once
// The VGA DAC's 256 colours as the program keeps and uploads them.
#include <array>
#include <cstdint>

namespace display {

// 256 DAC entries in index order, each red, green, blue as 6-bit values 0 to 63.
using Palette = std::array<std::uint8_t, 768>;

}  // namespace display
