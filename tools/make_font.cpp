// Makes assets/font.bin: 54 glyphs of 16 x 16 pixels, 256 bytes each, rows
// from the top. Background 212, letter pixels 226 to 252 in a vertical
// light-to-dark metal gradient; the last column and the bottom row stay blank.
//
//   make_font FONT.ttf OUTPUT
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FreeTypeText.h"
#include "WriteOutput.h"

namespace {

constexpr int Size = 16;
constexpr int Glyphs = 54;
constexpr std::uint8_t Background = 212;
constexpr int Darkest = 226, Brightest = 252;
// The drawn glyphs in glyph-number order; 50 to 53 stay blank.
const std::string Characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890!\"#&@/()=-:.,'";
// Capitals stand on this row, leaving one row above and room for a comma below.
constexpr int Baseline = 12;

void DrawGlyph(const tools::Font& font, char character, std::uint8_t* glyph) {
  // The largest size at which the character fits 15 x 15 pixels.
  for (int pixelSize = 17; pixelSize >= 8; --pixelSize) {
    const tools::Coverage ink = font.Render(std::string(1, character), pixelSize);
    int left = ink.width, right = -1, top = ink.height, bottom = -1;
    for (int y = 0; y < ink.height; ++y)
      for (int x = 0; x < ink.width; ++x)
        if (ink.At(x, y) > 0.3) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    const int shiftY = Baseline - ink.baseline;
    if (right - left + 1 > Size - 1 || top + shiftY < 0 || bottom + shiftY > Size - 2) continue;
    const int shiftX = (Size - 1 - (right - left + 1)) / 2 - left;
    for (int y = 0; y < Size - 1; ++y)
      for (int x = 0; x < Size - 1; ++x) {
        const double coverage = ink.At(x - shiftX, y - shiftY);
        if (coverage <= 0.3) continue;
        // Bright at the top of the letter, darker toward its foot; soft edges a little darker.
        const double light = 1.0 - 0.75 * std::clamp((y - 2) / 11.0, 0.0, 1.0);
        const double level = light * (0.7 + 0.3 * std::min(1.0, coverage * 1.4));
        glyph[y * Size + x] = static_cast<std::uint8_t>(Darkest + std::lround(level * (Brightest - Darkest)));
      }
    return;
  }
  std::fprintf(stderr, "make_font: '%c' does not fit a glyph\n", character);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_font FONT.ttf OUTPUT\n");
    return 2;
  }
  const tools::Font font(argv[1]);
  std::vector<std::uint8_t> glyphs(Glyphs * Size * Size, Background);
  for (std::size_t g = 0; g < Characters.size(); ++g) DrawGlyph(font, Characters[g], &glyphs[g * Size * Size]);
  return tools::WriteOutput("make_font", argv[2], glyphs.data(), glyphs.size());
}
