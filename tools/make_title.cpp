// Makes assets/title.bin: the title picture, a night harbour under the word
// KYMATIC and the year in bright metal letters. 64,000 pixel bytes (320 x 200,
// row-major from the top-left) then its 768-byte palette of 6-bit values.
// Pixels use only the entries 67 to 107, 41 colours in ramps.
//
//   make_title FONT.ttf OUTPUT
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FreeTypeText.h"
#include "WriteOutput.h"

namespace {

using tools::Coverage;

constexpr int Width = 320;
constexpr int Height = 200;
constexpr int Horizon = 132;

struct Colour {
  double r, g, b;
};

// A ramp of palette entries from one colour to another.
struct Ramp {
  int first;
  int count;
  Colour from, to;
};

constexpr Ramp Sky{67, 9, {1, 2, 9}, {17, 10, 27}};
constexpr Ramp Sea{76, 7, {0, 1, 5}, {7, 11, 24}};
constexpr Ramp Glitter{83, 5, {14, 16, 30}, {58, 58, 52}};
constexpr Ramp Metal{88, 12, {6, 8, 18}, {63, 63, 63}};
constexpr Ramp Lamplight{100, 3, {34, 20, 6}, {63, 52, 26}};
constexpr int StarDim = 103, StarBright = 104, Moon = 105, Hall = 106, Outline = 107;

std::array<std::uint8_t, 768> palette{};
std::vector<std::uint8_t> pixels(Width* Height, 0);

void SetEntry(int index, Colour c) {
  const auto entry = static_cast<std::size_t>(index * 3);
  palette[entry] = static_cast<std::uint8_t>(std::lround(c.r));
  palette[entry + 1] = static_cast<std::uint8_t>(std::lround(c.g));
  palette[entry + 2] = static_cast<std::uint8_t>(std::lround(c.b));
}

void DefineRamp(const Ramp& ramp) {
  for (int i = 0; i < ramp.count; ++i) {
    const double t = ramp.count == 1 ? 0 : static_cast<double>(i) / (ramp.count - 1);
    SetEntry(ramp.first + i, {ramp.from.r + (ramp.to.r - ramp.from.r) * t, ramp.from.g + (ramp.to.g - ramp.from.g) * t,
                              ramp.from.b + (ramp.to.b - ramp.from.b) * t});
  }
}

// A level 0 to 1 on a ramp, ordered-dithered so that the steps blend.
std::uint8_t Shade(const Ramp& ramp, double level, int x, int y) {
  static constexpr int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  const double scaled = std::clamp(level, 0.0, 1.0) * (ramp.count - 1);
  const double threshold = (Bayer[y & 3][x & 3] + 0.5) / 16.0;
  int step = static_cast<int>(scaled);
  if (scaled - step > threshold) ++step;
  return static_cast<std::uint8_t>(ramp.first + std::min(step, ramp.count - 1));
}

// The rows of a coverage that hold ink.
std::pair<int, int> InkRows(const Coverage& text) {
  int top = text.height, bottom = -1;
  for (int y = 0; y < text.height; ++y)
    for (int x = 0; x < text.width; ++x)
      if (text.At(x, y) >= 0.5) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return {top, bottom};
}

// Chrome: the sky mirrored in the upper half of each letter, a sharp horizon
// across its middle, the ground bright below it and darkening to the foot.
double ChromeLevel(double t, double sheen) {
  const double level = t < 0.5 ? 0.98 - 0.62 * (t / 0.5) : 0.92 - 0.62 * ((t - 0.5) / 0.5);
  return level + sheen;
}

void DrawMetalText(const Coverage& text, int left, int top) {
  const auto [inkTop, inkBottom] = InkRows(text);
  const auto inside = [&](int x, int y) { return text.At(x, y) >= 0.5; };
  for (int y = 0; y < text.height; ++y) {
    for (int x = 0; x < text.width; ++x) {
      const int sx = left + x, sy = top + y;
      if (sx < 0 || sy < 0 || sx >= Width || sy >= Height) continue;
      std::uint8_t& pixel = pixels[static_cast<std::size_t>(sy * Width + sx)];
      if (inside(x, y)) {
        const double t = static_cast<double>(y - inkTop) / std::max(1, inkBottom - inkTop);
        const double sheen = 0.06 * std::sin(sx * 0.045 + 0.7);
        double level = ChromeLevel(t, sheen);
        if (!inside(x, y - 1)) level += 0.25;  // the top edge catches the light
        if (!inside(x + 1, y) || !inside(x, y + 1)) level -= 0.2;
        pixel = Shade(Metal, level, sx, sy);
      } else {
        bool edge = false;
        for (int dy = -1; dy <= 2 && !edge; ++dy)
          for (int dx = -1; dx <= 2 && !edge; ++dx) edge = inside(x + dx, y + dy);
        if (edge) pixel = Outline;
      }
    }
  }
}

std::uint32_t randomState = 0x4B594D41;  // a fixed seed: the picture is the same every time
std::uint32_t Random() {
  randomState = randomState * 1664525u + 1013904223u;
  return randomState >> 8;
}

void DrawSky() {
  for (int y = 0; y < Horizon; ++y)
    for (int x = 0; x < Width; ++x)
      pixels[static_cast<std::size_t>(y * Width + x)] =
          Shade(Sky, std::pow(static_cast<double>(y) / Horizon, 1.4), x, y);
  for (int i = 0; i < 70; ++i) {
    const int x = static_cast<int>(Random() % Width), y = static_cast<int>(Random() % (Horizon - 30));
    pixels[static_cast<std::size_t>(y * Width + x)] = (Random() % 5 == 0) ? StarBright : StarDim;
  }
}

constexpr int MoonX = 262, MoonY = 106, MoonRadius = 8;

void DrawMoon() {
  for (int y = MoonY - MoonRadius; y <= MoonY + MoonRadius; ++y)
    for (int x = MoonX - MoonRadius; x <= MoonX + MoonRadius; ++x) {
      const double d = std::hypot(x - MoonX, (y - MoonY) * 1.2);
      if (d <= MoonRadius) pixels[static_cast<std::size_t>(y * Width + x)] = Moon;
    }
}

// The Old Ferry Hall: a long shed with a pitched roof, a clock tower, and
// lamplit windows along the quay.
bool InHall(int x, int y) {
  if (y > Horizon + 2) return false;
  if (x >= 24 && x <= 196) {
    const double ridge = 104 - 10 * (1 - std::abs(x - 110) / 86.0);
    if (y >= ridge) return true;
  }
  // The clock tower stands at the hall's west end, clear of the year above the centre.
  if (x >= 56 && x <= 70 && y >= 78) return true;
  if (x >= 61 && x <= 65 && y >= 70) return true;     // its spire
  if (x >= 196 && x <= 236 && y >= 118) return true;  // the ticket office
  return false;
}

// The lit windows along the quay: thirteen whole ones in the hall, three in
// the ticket office. The sea mirrors these.
bool Window(int x, int y) {
  if (y >= 112 && y <= 118 && x >= 32 && x < 32 + 13 * 12 && (x - 32) % 12 < 6) return true;
  return y >= 122 && y <= 126 && x >= 202 && x <= 230 && (x - 202) % 10 < 5;
}

// High up on the tower, too high for the sea below the quay to mirror.
bool ClockFace(int x, int y) { return y >= 84 && y <= 88 && x >= 60 && x <= 66; }

void DrawHall() {
  for (int y = 60; y <= Horizon + 2; ++y)
    for (int x = 0; x < Width; ++x) {
      if (!InHall(x, y)) continue;
      std::uint8_t& pixel = pixels[static_cast<std::size_t>(y * Width + x)];
      const bool lit = Window(x, y) || ClockFace(x, y);
      pixel = lit ? Shade(Lamplight, 0.35 + 0.65 * ((x * 7 + y * 3) % 11) / 10.0, x, y) : Hall;
    }
  for (int x = 0; x < Width; ++x)  // the quay edge
    for (int y = Horizon; y < Horizon + 3; ++y) pixels[static_cast<std::size_t>(y * Width + x)] = Hall;
}

void DrawSea() {
  for (int y = Horizon + 3; y < Height; ++y) {
    const double depth = static_cast<double>(y - Horizon) / (Height - Horizon);
    for (int x = 0; x < Width; ++x) {
      std::uint8_t& pixel = pixels[static_cast<std::size_t>(y * Width + x)];
      const double swell = 0.12 * std::sin(x * 0.09 + y * 0.8) * std::sin(y * 0.37);
      pixel = Shade(Sea, 0.95 - 0.8 * depth + swell, x, y);
      // The moon's wide reflection: broken streaks that widen toward the viewer.
      const double spread = 6 + 34 * depth;
      const double across = std::abs(x - MoonX + 3 * std::sin(y * 0.55)) / spread;
      const double ripple = std::sin(y * 1.7 + std::sin(x * 0.21) * 2.2);
      if (across < 1 && ripple > 0.1 + 0.6 * across) pixel = Shade(Glitter, 1.0 - across - 0.5 * depth, x, y);
      // The hall's windows mirrored as warm flickers.
      const int mirrorY = 2 * Horizon - y;
      if (mirrorY > 60 && Window(x, mirrorY) && ripple > 0.3) pixel = Shade(Lamplight, 0.6 - depth, x, y);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_title FONT.ttf OUTPUT\n");
    return 2;
  }
  const tools::Font font(argv[1]);
  for (const Ramp& ramp : {Sky, Sea, Glitter, Metal, Lamplight}) DefineRamp(ramp);
  SetEntry(StarDim, {34, 36, 44});
  SetEntry(StarBright, {62, 62, 63});
  SetEntry(Moon, {63, 61, 50});
  SetEntry(Hall, {1, 1, 3});
  SetEntry(Outline, {2, 2, 8});

  DrawSky();
  DrawMoon();
  DrawHall();
  DrawSea();

  const Coverage word = font.Render("KYMATIC", 58, 2);
  DrawMetalText(word, (Width - word.width) / 2, 2);
  const Coverage year = font.Render("2027", 30, 4);
  DrawMetalText(year, (Width - year.width) / 2, 58);

  pixels.insert(pixels.end(), palette.begin(), palette.end());
  return tools::WriteOutput("make_title", argv[2], pixels.data(), pixels.size());
}
