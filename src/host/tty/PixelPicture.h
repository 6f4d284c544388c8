#pragma once
// Mode 13h as pixels, for terminals that show them: scaled by nearest
// neighbour to 4:3 and sent as sixels (the picture's own colours as colour
// registers) or through the kitty graphics protocol (RGB, deflated, the
// terminal scaling it onto its cells).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// Where the picture stands: in cells, and its size in the terminal's pixels.
struct PixelPlace {
  int left = 0, top = 0, columns = 0, rows = 0;
  int width = 0, height = 0;
};
// On a terminal of `columns` x `rows` cells, `pixelWidth` x `pixelHeight`
// pixels (0 when it does not say: 8 x 16 a cell is assumed). With
// `spareLastRow` the picture keeps off the last row: a sixel image that
// reaches it moves the cursor past it, and the screen scrolls.
PixelPlace PlacePixels(int columns, int rows, int pixelWidth, int pixelHeight, bool spareLastRow);

// 320 x 200 colour numbers scaled to width x height, each pixel the source's nearest to its centre.
void ScalePicture(const std::uint8_t* picture, int width, int height, std::vector<std::uint8_t>& into);

// A sixel image of `width` x `height` colour numbers, `palette` 8-bit red,
// green, blue: only the colours it uses are defined.
void AppendSixels(const std::vector<std::uint8_t>& pixels, int width, int height,
                  const std::array<std::uint8_t, 768>& palette, std::string& out);

// The kitty graphics protocol's image 1, placement 1, replaced each time:
// `width` x `height` colour numbers as RGB, deflated, shown over `place`'s
// cells, the cursor left where it was, no replies asked for.
void AppendKittyImage(const std::vector<std::uint8_t>& pixels, int width, int height,
                      const std::array<std::uint8_t, 768>& palette, const PixelPlace& place, std::string& out);

}  // namespace host
