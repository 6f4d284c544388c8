// Built with the sanitizers: many random views of the object and random
// polygons far off the screen; an out-of-bounds write stops the test.
#include <gtest/gtest.h>

#include <algorithm>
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

TEST(ObjectProperty, PolygonsAnywhereStayInsideTheFrameBuffer) {
  std::mt19937 random(70086);
  std::uniform_int_distribution<int> coordinate(-32000, 32000), near(-400, 700), colour(0, 127);
  for (int polygon = 0; polygon < 20000; ++polygon) {
    PolygonVertices.count = 3;
    const int base = colour(random) & 1;
    for (int i = 0; i < 3; ++i) {
      const bool wild = polygon % 4 == 0;
      PolygonVertices.x[i] = static_cast<std::int16_t>(wild ? coordinate(random) : near(random));
      PolygonVertices.y[i] = static_cast<std::int16_t>(wild ? coordinate(random) : near(random));
      PolygonVertices.colour[i] = static_cast<std::uint8_t>((colour(random) & ~1) + base);
    }
    DrawGouraudTriangle();
  }
  SUCCEED();
}

}  // namespace
