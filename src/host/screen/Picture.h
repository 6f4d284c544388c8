#pragma once
// What the monitor shows at a retrace, in the VGA's own resolution: 320 x 200
// in mode 13h, 720 x 400 in text mode (both shown at 4:3), as colour numbers
// with the DAC as an 8-bit palette.
#include <array>
#include <cstdint>
#include <vector>

#include "machine/Machine.h"

namespace host {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  std::array<std::uint8_t, 768> palette{};
};

// A 6-bit DAC value as an 8-bit palette value.
constexpr std::uint8_t DacTo8Bit(std::uint8_t value) { return static_cast<std::uint8_t>((value * 255 + 31) / 63); }

void TakePicture(const machine::RetraceFrame& frame, Picture& into);

// The picture as 32-bit pixels, through a table of its 256 colours made once:
// Argb8888 as SDL's textures take it, RgbaBytes as a canvas's ImageData holds
// it (red, green, blue, alpha in memory, on the little-endian hosts we build for).
enum class PixelLayout { Argb8888, RgbaBytes };
void ConvertPicture(const Picture& picture, PixelLayout layout, std::vector<std::uint32_t>& into);
// The text screen the machine holds now (after a run), as it shows at `retrace`.
void TakeTextPicture(const machine::Machine& machine, std::uint64_t retrace, Picture& into);

}  // namespace host
