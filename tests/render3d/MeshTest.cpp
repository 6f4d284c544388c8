// The carried mesh: counts, ranges, outward winding, a closed surface, and
// the caps cut into triangles that cover each outline once.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "render3d/Mesh.h"

namespace {

using namespace render3d;

class Mesh : public ::testing::Test {
 protected:
  void SetUp() override { PrepareObject(); }
  struct Vec {
    std::int64_t x, y, z;
  };
  static Vec P(int v) { return {ObjectX[v], ObjectY[v], ObjectZ[v]}; }
  static Vec Normal(int f) {  // (P[c] - P[b]) x (P[a] - P[b])
    const Vec a = P(Faces[f][0]), b = P(Faces[f][1]), c = P(Faces[f][2]);
    const Vec u{c.x - b.x, c.y - b.y, c.z - b.z}, w{a.x - b.x, a.y - b.y, a.z - b.z};
    return {u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
  }
  // Twice the area of a lower-cap face, in the x-z plane, by the shoelace.
  static std::int64_t CapArea(int f) { return -Normal(f).y; }
  // Whether (x, z) lies in the letters: inside a lower-cap face.
  static bool InLetters(double x, double z) {
    for (int f = 0; f < 168; ++f) {
      const auto side = [&](int i, int j) {
        const Vec a = P(Faces[f][i]), b = P(Faces[f][j]);
        return static_cast<double>(b.x - a.x) * (z - static_cast<double>(a.z)) -
               static_cast<double>(b.z - a.z) * (x - static_cast<double>(a.x));
      };
      // Lower-cap faces run counter-clockwise in (x, z): inside is left of every edge.
      if (side(0, 1) >= 0 && side(1, 2) >= 0 && side(2, 0) >= 0) return true;
    }
    return false;
  }
};

TEST_F(Mesh, CountsAndRanges) {
  EXPECT_EQ(VertexCount, 360);
  EXPECT_EQ(FaceCount, 696);
  for (int v = 0; v < 360; ++v) {
    ASSERT_EQ(ObjectY[v], v < 180 ? -75 : 75);
    ASSERT_TRUE(ObjectX[v] >= -1155 && ObjectX[v] <= 1155);
    ASSERT_TRUE(ObjectZ[v] >= -330 && ObjectZ[v] <= 330);
    if (v >= 180) {
      ASSERT_EQ(ObjectX[v], ObjectX[v - 180]);
      ASSERT_EQ(ObjectZ[v], ObjectZ[v - 180]);
    }
  }
  for (int f = 0; f < 696; ++f)
    for (int corner = 0; corner < 3; ++corner) ASSERT_LT(Faces[f][corner], 360);
  for (int slot = 1; slot < MaxFaces; ++slot) ASSERT_EQ(FaceOrder[slot], slot - 1);
}

TEST_F(Mesh, EveryFaceIsWoundOutward) {
  for (int f = 0; f < 696; ++f) {
    const Vec n = Normal(f);
    if (f < 168) {
      ASSERT_LT(n.y, 0) << f;
    } else if (f >= 528) {
      ASSERT_GT(n.y, 0) << f;
    } else {
      // A wall: one step along its normal leaves the letters, one step against it enters them.
      ASSERT_EQ(n.y, 0) << f;
      const Vec a = P(Faces[f][0]), b = P(Faces[f][1]), c = P(Faces[f][2]);
      const double cx = static_cast<double>(a.x + b.x + c.x) / 3.0, cz = static_cast<double>(a.z + b.z + c.z) / 3.0;
      const double length = std::hypot(static_cast<double>(n.x), static_cast<double>(n.z));
      const double dx = static_cast<double>(n.x) / length, dz = static_cast<double>(n.z) / length;
      EXPECT_FALSE(InLetters(cx + dx, cz + dz)) << f;
      EXPECT_TRUE(InLetters(cx - dx, cz - dz)) << f;
    }
  }
}

TEST_F(Mesh, WallPairsShareTheirDiagonal) {
  for (int f = 168; f < 528; f += 2) {
    std::set<int> first(Faces[f], Faces[f] + 3), second(Faces[f + 1], Faces[f + 1] + 3), all = first;
    all.insert(second.begin(), second.end());
    int shared = 0;
    for (const int v : first) shared += static_cast<int>(second.count(v));
    ASSERT_EQ(shared, 2) << f;
    ASSERT_EQ(all.size(), 4u) << f;
    int lower = 0;
    for (const int v : all) lower += v < 180;
    ASSERT_EQ(lower, 2) << f;  // two corners below, the same two above
  }
}

TEST_F(Mesh, TheSurfaceIsClosedAndTheCapsCoverTheOutlinesOnce) {
  // Every edge is used once in each direction: no holes, no cracks, no overlaps.
  std::map<std::pair<int, int>, int> edges;
  for (int f = 0; f < 696; ++f)
    for (int i = 0; i < 3; ++i) ++edges[{Faces[f][i], Faces[f][(i + 1) % 3]}];
  for (const auto& [edge, uses] : edges) {
    ASSERT_EQ(uses, 1);
    ASSERT_EQ(edges.count({edge.second, edge.first}), 1u) << edge.first << "-" << edge.second;
  }
  // The cap faces' areas add up to the area the walls enclose.
  std::int64_t faces = 0, outline = 0;
  for (int f = 0; f < 168; ++f) {
    ASSERT_GT(CapArea(f), 0) << f;
    faces += CapArea(f);
  }
  for (int f = 168; f < 528; f += 2) {
    // The wall's lower edge, in the direction that keeps the letters on its left.
    const int from = Faces[f][1], to = Faces[f][0];
    outline += ObjectX[from] * ObjectZ[to] - ObjectX[to] * ObjectZ[from];
  }
  EXPECT_EQ(faces, outline);
  for (int f = 528; f < 696; ++f) EXPECT_EQ(Faces[f][0], Faces[f - 528][2] + 180);
}

}  // namespace
