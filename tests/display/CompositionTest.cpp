// The wave table, the main palette and the composition of a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "display/Composition.h"
#include "display/MainPalette.h"
#include "machine/Machine.h"
#include "pc/Platform.h"
#include "render3d/Rotation.h"
#include "support/TextAssetsSnapshot.h"
#include "text/Pages.h"

namespace {

using namespace display;

// The table is 8 + 8 sin(2 pi i / 256) rounded to nearest, so entry 64 is 16 and entry 192 is 0.
TEST(WaveTable, FollowsItsRule) {
  EXPECT_EQ(WaveTable[0], 8);
  EXPECT_EQ(WaveTable[64], 16);
  EXPECT_EQ(WaveTable[128], 8);
  EXPECT_EQ(WaveTable[192], 0);
  for (int i = 0; i < 256; ++i) {
    const double exact = 8 + 8 * std::sin(2 * std::numbers::pi * i / 256);
    EXPECT_EQ(WaveTable[i], std::lround(exact)) << i;
    // No exact value may sit within 1e-9 of a half, so rounding the sine one way or another never
    // changes an entry.
    EXPECT_GT(std::abs(exact - std::floor(exact) - 0.5), 1e-9) << "entry " << i << " falls halfway";
  }
}

// WaveOffset at phase 0 follows floor(8.5 + 8 cos(2 pi (phase - row) / 128)): row 32 gives
// floor(8.5) = 8 and row 64 gives floor(0.5) = 0.
TEST(WaveOffset, PhaseZeroValuesAndTheClosedForm) {
  const int rows[] = {0, 32, 64, 96, 128, 159};
  const int offsets[] = {16, 8, 0, 8, 16, 8};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(WaveOffset(rows[i], 0), offsets[i]) << "row " << rows[i];
  for (int phase = 0; phase < 256; ++phase)
    for (int row = 0; row < PageRows; ++row) {
      // The phase repeats every 128, so phase and phase + 128 must give the same offset for every
      // row.
      ASSERT_EQ(WaveOffset(row, static_cast<std::uint8_t>(phase)),
                WaveOffset(row, static_cast<std::uint8_t>(phase + 128)));
      const double closed = std::floor(8.5 + 8 * std::cos(2 * std::numbers::pi * (phase - row) / 128));
      ASSERT_EQ(WaveOffset(row, static_cast<std::uint8_t>(phase)), closed) << phase << " " << row;
      // Neighbouring rows differ by at most one pixel, so the wave has no jumps.
      if (row > 0) {
        ASSERT_LE(std::abs(WaveOffset(row, static_cast<std::uint8_t>(phase)) -
                           WaveOffset(row - 1, static_cast<std::uint8_t>(phase))),
                  1);
      }
    }
}

// Red always equals green, and red and blue never fall from one entry to the next; from entry 148
// on every entry is white (63).
TEST(MainPalette, OneRampFromDarkBlueToWhite) {
  EXPECT_EQ(MainPalette[0], 0);
  EXPECT_EQ(MainPalette[2], 3);
  EXPECT_EQ(MainPalette[70 * 3], 30);
  EXPECT_EQ(MainPalette[70 * 3 + 2], 44);
  EXPECT_EQ(MainPalette[147 * 3], 62);
  EXPECT_EQ(MainPalette[147 * 3 + 2], 62);
  for (std::size_t entry = 0; entry < 256; ++entry) {
    ASSERT_EQ(MainPalette[entry * 3], MainPalette[entry * 3 + 1]);
    if (entry >= 148) {
      ASSERT_EQ(MainPalette[entry * 3 + 2], 63);
      ASSERT_EQ(MainPalette[entry * 3], 63);
    }
    if (entry > 0) {
      ASSERT_GE(MainPalette[entry * 3], MainPalette[entry * 3 - 3]);
      ASSERT_GE(MainPalette[entry * 3 + 2], MainPalette[entry * 3 - 1]);
    }
  }
}

class Compose : public ::testing::Test {
 protected:
  void SetUp() override {
    std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), 0);
    std::fill(std::begin(text::TextLayer), std::end(text::TextLayer), 0);
    render3d::RotationAngles = {96, 0, 0};
  }
  // FrameBuffer is global, so it is cleared again to keep its pixels out of other tests.
  void TearDown() override { std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), 0); }
  // One pixel of the mode 13h screen, read from the bound machine's segment A000h with 320 bytes a
  // row.
  std::uint8_t Screen(int x, int y) { return pc::Segment(0xA000)[y * 320 + x]; }
  TextAssetsSnapshot snapshot;
  machine::Machine machine;
  pc::PlatformScope scope{machine};
};

// Text row 159 is shifted by WaveOffset(159, 0) = 8, so its pixels 312 to 319 read on into row
// 160, the banner, and show 30 to 37.
TEST_F(Compose, TextIsReadLinearlyIntoTheNextRowAndTheBanner) {
  for (int x = 0; x < 320; ++x) {
    text::TextLayer[159 * 320 + x] = 1;
    text::TextLayer[160 * 320 + x] = static_cast<std::uint8_t>(x < 16 ? 30 + x : 2);
    text::TextLayer[0 * 320 + x] = static_cast<std::uint8_t>(x < 16 ? 50 : 3);
  }
  ComposeFrame();
  // Row 159 at phase 0 is shifted by 8: its last 8 pixels are the banner's first.
  for (int x = 0; x < 312; ++x) ASSERT_EQ(Screen(x, 159), 1) << x;
  for (int x = 312; x < 320; ++x) ASSERT_EQ(Screen(x, 159), 30 + x - 312) << x;
  // The banner is never shifted; the first 16 pixels of text row 0 are not shown.
  EXPECT_EQ(Screen(0, 160), 30);
  EXPECT_EQ(Screen(0, 0), 3);
  // The FrameBuffer now holds the text pixels just used.
  EXPECT_EQ(FrameBuffer[159 * 320 + 315], 33);
}

// Each frame shows text plus FrameBuffer, then leaves the text in FrameBuffer. So frame two shows
// 58 + 128 = 186, and frame three shows twice the text.
TEST_F(Compose, AStillFrameShowsTheTextTwiceAndObjectsAddToIt) {
  for (int i = 0; i < 64000; ++i) text::TextLayer[i] = static_cast<std::uint8_t>(i * 7 % 41);
  text::TextLayer[199 * 320 + 5] = 58;
  ComposeFrame();
  EXPECT_EQ(Screen(5, 199), 58);     // the first frame: the FrameBuffer was zero
  FrameBuffer[199 * 320 + 5] = 128;  // the object's brightest colour meets the banner's
  ComposeFrame();
  EXPECT_EQ(Screen(5, 199), 186);
  ComposeFrame();
  for (int y = 0; y < 200; ++y) {
    const int offset = y < PageRows ? WaveOffset(y, 0) : 0;
    for (int x = 0; x < 320; ++x) ASSERT_EQ(Screen(x, y), 2 * text::TextLayer[y * 320 + x + offset]) << x << "," << y;
  }
}

}  // namespace
