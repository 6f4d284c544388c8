// Where the picture goes in the window for each way of scaling.
#include <gtest/gtest.h>

#include "screen/Placement.h"

namespace {

using host::PlacePicture;
using host::Scaling;

TEST(Placement, EachScalingInTheSizesPeopleUse) {
  const struct {
    Scaling scaling;
    int width, height, windowWidth, windowHeight;
    host::Placement expected;
  } cases[] = {
      // Mode 13h in full screen at 1080 lines: 4 x 5 whole steps, black borders.
      {Scaling::Integer, 320, 200, 1920, 1080, {320, 40, 1280, 1000, 4, 5}},
      {Scaling::Integer, 320, 200, 1440, 1080, {80, 40, 1280, 1000, 4, 5}},
      // The default window: no whole factors of the right shape fit, the nearest shape that does.
      {Scaling::Integer, 320, 200, 960, 720, {0, 60, 960, 600, 3, 3}},
      {Scaling::Integer, 720, 400, 1440, 1080, {0, 140, 1440, 800, 2, 2}},
      // Sharp fills the 4:3 box after whole steps of 3 x 3 (960 x 600), then 4 x 5.
      {Scaling::Sharp, 320, 200, 960, 720, {0, 0, 960, 720, 3, 3}},
      {Scaling::Sharp, 320, 200, 1920, 1080, {240, 0, 1440, 1080, 4, 5}},
      {Scaling::Sharp, 720, 400, 960, 720, {0, 0, 960, 720, 1, 1}},
      // Nearest: the 4:3 box, letterboxed.
      {Scaling::Nearest, 320, 200, 1280, 800, {107, 0, 1066, 800, 1, 1}},
      // A window smaller than the picture still shows all of it.
      {Scaling::Integer, 320, 200, 200, 100, {-60, -50, 320, 200, 1, 1}},
  };
  for (const auto& c : cases) {
    const host::Placement place = PlacePicture(c.scaling, c.width, c.height, c.windowWidth, c.windowHeight);
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " in " + std::to_string(c.windowWidth) +
                 "x" + std::to_string(c.windowHeight));
    EXPECT_EQ(place.x, c.expected.x);
    EXPECT_EQ(place.y, c.expected.y);
    EXPECT_EQ(place.width, c.expected.width);
    EXPECT_EQ(place.height, c.expected.height);
    EXPECT_EQ(place.factorX, c.expected.factorX);
    EXPECT_EQ(place.factorY, c.expected.factorY);
  }
  EXPECT_NEAR(host::IntegerShapeError(4, 5, 320, 200), 4.17, 0.01);
}

}  // namespace
