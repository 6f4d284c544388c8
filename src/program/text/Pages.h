#pragma once
// The text layer: twelve pages of 10 lines of 20 characters painted in a
// 16 x 16 font over rows 0 to 159, and the banner in rows 160 to 199.
#include <array>
#include <cstddef>
#include <cstdint>

namespace text {

inline constexpr int PageCount = 12;
inline constexpr int PageLines = 10;
inline constexpr int PageColumns = 20;
inline constexpr int GlyphSize = 16;
inline constexpr int GlyphCount = 54;
inline constexpr std::uint8_t BlankGlyph = 53;
inline constexpr int LayerWidth = 320;
inline constexpr int LayerHeight = 200;

// Page p, line l, column c is byte 200p + 20l + c; 7-bit codes.
extern const std::uint8_t TextPages[PageCount * PageLines * PageColumns];
// The glyph drawn for each character code; both cases of a letter share one.
extern const std::array<std::uint8_t, 128> GlyphMap;
// 54 glyphs of 16 rows of 16 colour numbers. As carried: background 212,
// shades 226 to 252; prepared in place once per run.
extern std::uint8_t Font[GlyphCount * GlyphSize * GlyphSize];
// 320 x 200 colour numbers: the page area, then the banner. Carried with the
// page area zero and the banner's values 0 to 116; prepared in place once.
extern std::uint8_t TextLayer[LayerWidth * LayerHeight];
// The page shown, 0 to 11.
extern int CurrentPage;

// Halves the TextLayer and takes 212 from every Font byte: page background 0,
// glyph pixels 14 to 40, banner 0 to 58. Once per run.
void PrepareTextAssets();
// Paints page CurrentPage into rows 0 to 159: all 200 cells, blanks included.
void RenderPage();

}  // namespace text
