// Built with the sanitizers: many random views of the object and random
// polygons far off the screen; an out-of-bounds write stops the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "display/Composition.h"
#include "render3d/Mesh.h"
#include "render3d/Ordering.h"
#include "render3d/Rotation.h"
#include "render3d/ScanConversion.h"
#include "render3d/Shading.h"
#include "render3d/Spans.h"

namespace {

using namespace render3d;

TEST(ObjectProperty, FaceOrderStaysAPermutationFromAnyAngles) {
  PrepareObject();
  std::mt19937 random(2027);
  std::uniform_int_distribution<int> angle(0, 255), centre(-200, 520);
  for (int frame = 0; frame < 3000; ++frame) {
    RotationAngles = {static_cast<std::uint8_t>(angle(random)), static_cast<std::uint8_t>(angle(random)),
                      static_cast<std::uint8_t>(angle(random))};
    // Also from views the program never takes, to push the object past every edge.
    ProjectionCentre.column = static_cast<std::int16_t>(frame % 3 == 0 ? centre(random) : 160);
    BuildRotation();
    ShadeVertices();
    ProjectVertices();
    SortFaces();
    DrawObject();
    std::vector<std::uint16_t> order(FaceOrder + 1, FaceOrder + 1 + FaceCount);
    std::sort(order.begin(), order.end());
    for (std::size_t f = 0; f < FaceCount; ++f) ASSERT_EQ(order[f], f) << "frame " << frame;
    for (int slot = 2; slot <= FaceCount; ++slot) ASSERT_LE(DepthKeys[slot - 1], DepthKeys[slot]);
  }
}

// Triangles anywhere, many of them partly or wholly off the screen: every
// pixel drawn lies inside the triangle's bounding box clipped to the screen
// (a row or column wrapped past an edge would land outside it). Each draw
// starts on a frame of one value no polygon draws, so every pixel it wrote shows.
TEST(ObjectProperty, PolygonsAnywhereStayInsideTheFrameBuffer) {
  constexpr std::uint8_t Untouched = 0xFF;  // colour numbers drawn stay below 128
  std::mt19937 random(70086);
  std::uniform_int_distribution<int> coordinate(-32000, 32000), near(-400, 700), colour(0, 127);
  std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), Untouched);
  std::uint8_t untouchedRow[ScreenWidth];
  std::fill(std::begin(untouchedRow), std::end(untouchedRow), Untouched);
  int drawn = 0;
  for (int polygon = 0; polygon < 20000; ++polygon) {
    PolygonVertices.count = 3;
    const int base = colour(random) & 1;
    int left = ScreenWidth, right = -1, top = ScreenHeight, bottom = -1;
    for (int i = 0; i < 3; ++i) {
      const bool wild = polygon % 4 == 0;
      PolygonVertices.x[i] = static_cast<std::int16_t>(wild ? coordinate(random) : near(random));
      PolygonVertices.y[i] = static_cast<std::int16_t>(wild ? coordinate(random) : near(random));
      PolygonVertices.colour[i] = static_cast<std::uint8_t>((colour(random) & ~1) + base);
      left = std::min<int>(left, PolygonVertices.x[i]);
      right = std::max<int>(right, PolygonVertices.x[i]);
      top = std::min<int>(top, PolygonVertices.y[i]);
      bottom = std::max<int>(bottom, PolygonVertices.y[i]);
    }
    DrawGouraudTriangle();
    for (int y = 0; y < ScreenHeight; ++y) {
      if (std::memcmp(FrameBuffer + y * ScreenWidth, untouchedRow, ScreenWidth) == 0) continue;
      for (int x = 0; x < ScreenWidth; ++x) {
        std::uint8_t& pixel = FrameBuffer[y * ScreenWidth + x];
        if (pixel == Untouched) continue;
        ASSERT_TRUE(x >= left && x <= right && y >= top && y <= bottom)
            << "polygon " << polygon << " drew (" << x << ", " << y << ") outside its box " << left << ".." << right
            << " x " << top << ".." << bottom;
        ASSERT_LT(pixel, 128) << "polygon " << polygon;
        pixel = Untouched;
        ++drawn;
      }
    }
  }
  EXPECT_GT(drawn, 1'000'000);  // the near ones do reach the screen
}

}  // namespace
