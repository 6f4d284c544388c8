// Pages, glyph map, font preparation and the page renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "support/TextAssetsSnapshot.h"
#include "text/Pages.h"

namespace {

using namespace text;

std::string Line(int page, int line) {
  return std::string(reinterpret_cast<const char*>(TextPages) + page * 200 + line * 20, 20);
}

// The glyph painted into cell (column, line) of the page area, compared with a glyph of the prepared font.
bool CellShows(int column, int line, int glyph) {
  for (int row = 0; row < GlyphSize; ++row)
    if (std::memcmp(TextLayer + (line * 16 + row) * 320 + column * 16, Font + glyph * 256 + row * 16, 16) != 0)
      return false;
  return true;
}

TEST(GlyphMap, FollowsTheTable) {
  struct Range {
    int first, last, glyph;  // glyph -1: first glyph + (code - first)
    int firstGlyph;
  };
  const Range ranges[] = {{0, 32, 53, 0},   {33, 33, 36, 0},  {34, 34, 37, 0},  {35, 35, 38, 0},
                          {36, 37, 53, 0},  {38, 38, 39, 0},  {39, 39, 49, 0},  {40, 40, 42, 0},
                          {41, 41, 43, 0},  {42, 43, 53, 0},  {44, 44, 48, 0},  {45, 45, 45, 0},
                          {46, 46, 47, 0},  {47, 47, 41, 0},  {48, 48, 35, 0},  {49, 57, -1, 26},
                          {58, 58, 46, 0},  {59, 60, 53, 0},  {61, 61, 44, 0},  {62, 63, 53, 0},
                          {64, 64, 40, 0},  {65, 90, -1, 0},  {91, 96, 53, 0},  {97, 122, -1, 0},
                          {123, 127, 53, 0}};
  for (const Range& r : ranges) {
    for (int code = r.first; code <= r.last; ++code) {
      EXPECT_EQ(GlyphMap[static_cast<std::size_t>(code)], r.glyph >= 0 ? r.glyph : r.firstGlyph + code - r.first) << "code " << code;
    }
  }
}

TEST(TextPages, HoldTheFixedLinesAndOnlyDrawableCharacters) {
  EXPECT_EQ(Line(0, 9), "   use arrow keys   ");
  EXPECT_EQ(Line(11, 7), " ..  now looping .. ");
  EXPECT_EQ(Line(11, 9), "  press ESC to quit ");
  for (const std::uint8_t c : TextPages) {
    ASSERT_TRUE(c >= 32 && c <= 122) << int{c};
    ASSERT_TRUE(c == ' ' || GlyphMap[c] != BlankGlyph) << "'" << char(c) << "' has no glyph";
  }
}

TEST(Font, CarriedGlyphsLeaveTheirLastColumnAndRowBlank) {
  for (int glyph = 0; glyph < GlyphCount; ++glyph) {
    const std::uint8_t* g = Font + glyph * 256;
    int ink = 0;
    for (int i = 0; i < 256; ++i) {
      ASSERT_TRUE(g[i] == 212 || (g[i] >= 226 && g[i] <= 252)) << glyph;
      ink += g[i] != 212;
      if (i % 16 == 15 || i >= 240) {
        ASSERT_EQ(g[i], 212) << "glyph " << glyph << " pixel " << i;
      }
    }
    if (glyph < 50) {
      EXPECT_GT(ink, 8) << glyph;
    } else {
      EXPECT_EQ(ink, 0) << glyph;
    }
  }
}

class Renderer : public ::testing::Test {
 protected:
  void SetUp() override { PrepareTextAssets(); }
  TextAssetsSnapshot snapshot;
};

TEST_F(Renderer, PreparationHalvesTheLayerAndShiftsTheFont) {
  EXPECT_EQ(*std::max_element(TextLayer + 160 * 320, TextLayer + 64000), 58);
  EXPECT_TRUE(std::all_of(TextLayer, TextLayer + 160 * 320, [](std::uint8_t v) { return v == 0; }));
  for (const std::uint8_t v : Font) ASSERT_TRUE(v == 0 || (v >= 14 && v <= 40)) << int{v};
  EXPECT_EQ(snapshot.layer[170 * 320 + 100] >> 1, TextLayer[170 * 320 + 100]);
}

TEST_F(Renderer, PaintsEveryCellAndLeavesTheBanner) {
  const std::vector<std::uint8_t> banner(TextLayer + 160 * 320, TextLayer + 64000);
  CurrentPage = 1;  // a full page
  RenderPage();
  CurrentPage = 11;  // a nearly empty one
  RenderPage();
  for (int line = 0; line < PageLines; ++line)
    for (int column = 0; column < PageColumns; ++column)
      ASSERT_TRUE(CellShows(column, line, GlyphMap[TextPages[11 * 200 + line * 20 + column]]))
          << "line " << line << " column " << column;
  EXPECT_TRUE(CellShows(0, 0, BlankGlyph));
  EXPECT_TRUE(std::equal(banner.begin(), banner.end(), TextLayer + 160 * 320));
}

TEST_F(Renderer, CharactersWithoutGlyphsAreBlankAndCasesShareGlyphs) {
  for (const char c : {'?', '*', '\x01', '_', ' '}) EXPECT_EQ(GlyphMap[static_cast<unsigned char>(c)], BlankGlyph);
  EXPECT_EQ(GlyphMap['k'], GlyphMap['K']);
  EXPECT_EQ(GlyphMap['z'], 25);
  // Page 11 line 9 holds "ESC": capitals draw the same glyph as the small letters.
  CurrentPage = 11;
  RenderPage();
  EXPECT_TRUE(CellShows(8, 9, GlyphMap['e']));
  EXPECT_TRUE(CellShows(9, 9, GlyphMap['s']));
}

}  // namespace
