// Pages, glyph map, font preparation and the page renderer.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <set>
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

// Every code maps to a glyph of the font; letters are case-blind and in
// order, digits run 1 to 9 then 0, and each drawn character has a glyph no
// other character shares: the 50 glyphs from 0 on. The rest show blank.
TEST(GlyphMap, EveryCharacterHasItsGlyph) {
  for (std::size_t letter = 0; letter < 26; ++letter) {
    EXPECT_EQ(GlyphMap['A' + letter], letter);
    EXPECT_EQ(GlyphMap['a' + letter], letter);
  }
  for (std::size_t digit = 1; digit <= 9; ++digit) EXPECT_EQ(GlyphMap['0' + digit], 25 + digit);
  EXPECT_EQ(GlyphMap['0'], 35);
  std::map<int, std::set<char>> users;
  for (std::size_t code = 0; code < GlyphMap.size(); ++code) {
    ASSERT_LT(GlyphMap[code], GlyphCount) << "code " << code;
    const char folded = static_cast<char>(std::toupper(static_cast<int>(code)));
    if (GlyphMap[code] != BlankGlyph) users[GlyphMap[code]].insert(folded);
  }
  ASSERT_EQ(users.size(), 50u);
  EXPECT_EQ(users.rbegin()->first, 49);
  for (const auto& [glyph, characters] : users) EXPECT_EQ(characters.size(), 1u) << "glyph " << glyph;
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
