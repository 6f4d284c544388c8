/*
 * Wraps one FreeType face. The constructor opens the library and the face, or exits with status 1.
 * Render lays out a string with kerning at four times the requested size and paints every glyph
 * bitmap into a large grid. It then averages each 4x4 block into one output pixel, so edges get
 * partial coverage.
 */
#include "FreeTypeText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace tools {

Font::Font(const std::string& path) {
  FT_Library library;
  // Short-circuiting skips FT_New_Face when the library fails to start.
  if (FT_Init_FreeType(&library) || FT_New_Face(library, path.c_str(), 0, &face_)) {
    std::fprintf(stderr, "cannot load the font %s\n", path.c_str());
    std::exit(1);
  }
  // The library is kept untyped in the object and cast back to FT_Library in the destructor.
  library_ = library;
}

Font::~Font() {
  FT_Done_Face(face_);
  FT_Done_FreeType(static_cast<FT_Library>(library_));
}

Coverage Font::Render(const std::string& text, int pixelSize, int letterSpacing) const {
  constexpr int Over = 4;
  FT_Face face = face_;
  // Metrics and advances are then in the enlarged pixels. Each >> 6 turns FreeType's 26.6
  // fixed-point values into whole pixels.
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize * Over));
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
  const int lineHeight = static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender) >> 6);
  int penX = 0;
  std::vector<std::pair<int, FT_UInt>> glyphs;
  FT_UInt previous = 0;
  for (const char c : text) {
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(static_cast<unsigned char>(c)));
    // Index 0 marks the first character, or one the face has no glyph for; no kerning is applied
    // after it.
    if (previous) {
      FT_Vector kerning;
      FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kerning);
      penX += static_cast<int>(kerning.x >> 6);
    }
    glyphs.emplace_back(penX, index);
    FT_Load_Glyph(face, index, FT_LOAD_DEFAULT);
    // letterSpacing is scaled by Over, so it adds whole output pixels.
    penX += static_cast<int>(face->glyph->advance.x >> 6) + letterSpacing * Over;
    previous = index;
  }
  // Both sizes are rounded up to multiples of Over, so blocks divide evenly. For example, a pen
  // end of 93 gives 96, which is 24 output pixels.
  const int bigWidth = (penX + Over - 1) / Over * Over, bigHeight = (lineHeight + Over - 1) / Over * Over;
  std::vector<double> big(static_cast<std::size_t>(bigWidth * bigHeight), 0.0);
  for (const auto& [x, index] : glyphs) {
    FT_Load_Glyph(face, index, FT_LOAD_RENDER);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      for (unsigned column = 0; column < bitmap.width; ++column) {
        const int bx = x + face->glyph->bitmap_left + static_cast<int>(column);
        const int by = ascender - face->glyph->bitmap_top + static_cast<int>(row);
        // Bitmap pixels falling outside the grid, left of 0 or below the line height, are dropped.
        if (bx < 0 || by < 0 || bx >= bigWidth || by >= bigHeight) continue;
        double& value = big[static_cast<std::size_t>(by * bigWidth + bx)];
        // Taking the maximum keeps overlapping glyphs at no more than full coverage.
        value = std::max(value, bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column] / 255.0);
      }
    }
  }
  Coverage small;
  small.width = bigWidth / Over;
  small.height = bigHeight / Over;
  small.baseline = ascender / Over;
  small.values.assign(static_cast<std::size_t>(small.width * small.height), 0.0);
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x) {
      double sum = 0;
      for (int dy = 0; dy < Over; ++dy)
        for (int dx = 0; dx < Over; ++dx)
          sum += big[static_cast<std::size_t>((y * Over + dy) * bigWidth + x * Over + dx)];
      // The mean of 16 samples, each from 0 to 1.
      small.values[static_cast<std::size_t>(y * small.width + x)] = sum / (Over * Over);
    }
  return small;
}

}  // namespace tools
