// Makes assets/textlayer.bin: the text layer as the program carries it, 320 x
// 200 bytes with rows 0 to 159 (the page area) zero and the banner in rows 160
// to 199. Banner values lie between 0 and 116: the program halves them once
// and the composition shows them doubled under the blue-grey ramp.
//
//   make_banner FONT.ttf OUTPUT
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "FreeTypeText.h"
#include "WriteOutput.h"

namespace {

constexpr int Width = 320, Rows = 200, BannerTop = 160, BannerRows = 40;
constexpr int Highest = 116;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_banner FONT.ttf OUTPUT\n");
    return 2;
  }
  const tools::Font font(argv[1]);
  std::vector<std::uint8_t> layer(Width * Rows, 0);
  const auto at = [&](int x, int y) -> std::uint8_t& {
    return layer[static_cast<std::size_t>((BannerTop + y) * Width + x)];
  };

  // A dark band with a bright rule above and below, and faint scan lines
  // that give the halved values a texture to keep.
  for (int y = 0; y < BannerRows; ++y)
    for (int x = 0; x < Width; ++x) {
      int value = 0;
      if (y == 3 || y == BannerRows - 4)
        value = 70 - std::abs(x - Width / 2) / 4;
      else if (y > 3 && y < BannerRows - 4)
        value = (y % 2 == 0) ? 14 : 8;
      at(x, y) = static_cast<std::uint8_t>(value);
    }

  // The lettering: as large as fits, with a dark rim and a shadow down-right.
  const char* text = "KYMATIC 2027 - 23-25.07. - NORRVIK";
  tools::Coverage ink;
  for (int size = 24; size >= 10; --size) {
    ink = font.Render(text, size, 1);
    if (ink.width <= Width - 8) break;
  }
  const int left = (Width - ink.width) / 2;
  const int shiftY = 29 - ink.baseline;  // the baseline on banner row 29
  const auto inked = [&](int x, int y) { return ink.At(x - left, y - shiftY) > 0.45; };
  int inkTop = BannerRows, inkBottom = 0;
  for (int y = 0; y < BannerRows; ++y)
    for (int x = 0; x < Width; ++x)
      if (inked(x, y)) {
        inkTop = std::min(inkTop, y);
        inkBottom = std::max(inkBottom, y);
      }
  for (int y = 4; y < BannerRows - 4; ++y)
    for (int x = 0; x < Width; ++x) {
      if (inked(x, y)) {
        const double light = 1.0 - 0.35 * (y - inkTop) / std::max(1, inkBottom - inkTop);
        at(x, y) = static_cast<std::uint8_t>(std::lround(Highest * light));
      } else if (inked(x - 1, y - 1) || inked(x - 2, y - 2)) {
        at(x, y) = 0;  // the shadow
      } else if (inked(x + 1, y) || inked(x, y + 1) || inked(x - 1, y) || inked(x, y - 1)) {
        at(x, y) = 2;
      }
    }

  return tools::WriteOutput("make_banner", argv[2], layer.data(), layer.size());
}
