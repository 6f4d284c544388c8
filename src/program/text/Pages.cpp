/*
 * Builds the character-to-glyph table at compile time, adjusts the carried font and layer bytes in
 * place, and paints a page of text cells into the TextLayer. PrepareTextAssets must run once
 * before RenderPage; a second call would halve and subtract again.
 */
#include "text/Pages.h"

#include <cstring>

namespace text {
namespace {

constexpr std::array<std::uint8_t, 128> BuildGlyphMap() {
  std::array<std::uint8_t, 128> map{};
  // Any code not set below draws the blank glyph.
  map.fill(BlankGlyph);
  for (std::size_t letter = 0; letter < 26; ++letter) {
    map['A' + letter] = static_cast<std::uint8_t>(letter);
    map['a' + letter] = static_cast<std::uint8_t>(letter);
  }
  // Digits 1 to 9 take glyphs 26 to 34, and 0 follows them as 35.
  for (std::size_t digit = 1; digit <= 9; ++digit) map['0' + digit] = static_cast<std::uint8_t>(25 + digit);
  map['0'] = 35;
  const char punctuation[] = "!\"#&@/()=-:.,'";  // glyphs 36 to 49 in this order
  for (int i = 0; i < 14; ++i) map[static_cast<unsigned char>(punctuation[i])] = static_cast<std::uint8_t>(36 + i);
  return map;
}

}  // namespace

const std::array<std::uint8_t, 128> GlyphMap = BuildGlyphMap();
int CurrentPage = 0;

void PrepareTextAssets() {
  for (std::uint8_t& pixel : TextLayer) pixel >>= 1;
  // The uint8 result wraps: background 212 becomes 0 and shade 226 becomes 14.
  for (std::uint8_t& pixel : Font) pixel = static_cast<std::uint8_t>(pixel - 212);
}

void RenderPage() {
  const std::uint8_t* character = TextPages + CurrentPage * PageLines * PageColumns;
  for (int line = 0; line < PageLines; ++line) {
    for (int column = 0; column < PageColumns; ++column, ++character) {
      // Masking to 7 bits keeps every code within GlyphMap's 128 entries.
      const std::uint8_t* glyph = Font + GlyphMap[*character & 0x7F] * GlyphSize * GlyphSize;
      // Each line moves the cell 16 rows down and each column 16 pixels across, so 10 lines fill
      // rows 0 to 159.
      std::uint8_t* cell = TextLayer + line * GlyphSize * LayerWidth + column * GlyphSize;
      for (int row = 0; row < GlyphSize; ++row)
        std::memcpy(cell + row * LayerWidth, glyph + row * GlyphSize, GlyphSize);
    }
  }
}

}  // namespace text
