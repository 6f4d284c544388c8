// Rotation, projection, normals, light, ordering and the back-face test.
#include <gtest/gtest.h>

#include <algorithm>

#include "render3d/Mesh.h"
#include "render3d/Ordering.h"
#include "render3d/Rotation.h"
#include "render3d/Shading.h"

namespace {

using namespace render3d;
using Matrix = std::array<std::int32_t, 9>;

Matrix Rotation(std::uint8_t first, std::uint8_t second, std::uint8_t third) {
  RotationAngles = {first, second, third};
  BuildRotation();
  Matrix m;
  for (std::size_t i = 0; i < 9; ++i) m[i] = RotationMatrix[i / 3][i % 3];
  return m;
}

TEST(BuildRotation, WorkedMatrices) {
  EXPECT_EQ(Rotation(0, 0, 0), (Matrix{65536, 0, 0, 0, 65536, 0, 0, 0, 65536}));
  EXPECT_EQ(Rotation(0, 64, 0), (Matrix{0, 0, -65535, 0, 65536, 0, 65532, 0, 0}));
  EXPECT_EQ(Rotation(64, 0, 0), (Matrix{65536, 0, 0, 0, 0, 65535, 0, -65532, 0}));
  EXPECT_EQ(Rotation(96, 0, 0), (Matrix{65536, 0, 0, 0, -46341, 46341, 0, -46340, -46341}));
}

// One vertex through ProjectVertices with the current matrix.
struct Projected {
  std::int16_t x, y, depth;
};
Projected Project(std::int16_t x, std::int16_t y, std::int16_t z) {
  VertexCount = 1;
  ObjectX[0] = x;
  ObjectY[0] = y;
  ObjectZ[0] = z;
  ProjectionCentre = {160, 70};
  ProjectVertices();
  return {ScreenX[0], ScreenY[0], VertexDepth[0]};
}

TEST(ProjectVertices, PerspectiveWithTruncationAndFloors) {
  Rotation(96, 0, 0);
  Projected p = Project(-915, -75, 330);  // rx -915, ry 286, rz -181, d 1681
  EXPECT_EQ(p.depth, 181);
  EXPECT_EQ(p.x, 91);
  EXPECT_EQ(p.y, 49);
  p = Project(0, 0, 0);
  EXPECT_EQ(p.x, 160);
  EXPECT_EQ(p.y, 70);
  EXPECT_EQ(p.depth, 0);
  Rotation(0, 0, 0);
  p = Project(300, 200, -100);  // column 160 + 300 x 128 / 1600, row 70 - 200 x 128 / 1600
  EXPECT_EQ(p.x, 184);
  EXPECT_EQ(p.y, 54);
  EXPECT_EQ(p.depth, 100);
  p = Project(-100, 0, 0);  // -12800 / 1500 truncates to -8, not -9
  EXPECT_EQ(p.x, 152);
  p = Project(0, 0, 1400);  // depth -1400: the divisor stops at 128
  EXPECT_EQ(p.depth, -1400);
  p = Project(100, 0, 1400);
  EXPECT_EQ(p.x, 260);
}

// The normals ComputeVertexNormals gives the vertices of a small mesh.
void SetMesh(std::initializer_list<std::array<std::int16_t, 3>> points,
             std::initializer_list<std::array<std::uint16_t, 3>> faces) {
  VertexCount = static_cast<std::uint16_t>(points.size());
  FaceCount = static_cast<std::uint16_t>(faces.size());
  int v = 0;
  for (const auto& p : points) {
    ObjectX[v] = p[0];
    ObjectY[v] = p[1];
    ObjectZ[v++] = p[2];
  }
  int f = 0;
  for (const auto& face : faces) std::copy(face.begin(), face.end(), Faces[f++]);
  ComputeVertexNormals();
}

TEST(ComputeVertexNormals, EqualWeightPerFace) {
  SetMesh({{0, 100, 0}, {0, 0, 0}, {100, 0, 0}}, {{0, 1, 2}});
  for (int v = 0; v < 3; ++v) {
    EXPECT_EQ(NormalX[v], 0);
    EXPECT_EQ(NormalY[v], 0);
    EXPECT_EQ(NormalZ[v], 256);
  }
  // A huge face and a small one at a right angle weigh the same at their shared vertex.
  SetMesh({{0, 0, 0}, {0, 1000, 0}, {1000, 0, 0}, {0, 0, 10}, {0, 10, 0}, {5, 5, 5}}, {{1, 0, 2}, {3, 0, 4}});
  EXPECT_EQ(NormalX[0], 181);
  EXPECT_EQ(NormalY[0], 0);
  EXPECT_EQ(NormalZ[0], 181);
  EXPECT_EQ(NormalZ[5], 0);  // used by no face
  // Corners on one line add nothing.
  SetMesh({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {{0, 1, 2}});
  EXPECT_EQ(NormalX[1], 0);
}

TEST(ShadeVertices, LightFromTheViewingAxis) {
  struct Case {
    std::int16_t x, y, z;
    std::uint8_t first;
    std::uint16_t light;
  };
  const Case cases[] = {{0, 0, 256, 0, 127}, {0, 0, 255, 0, 127},    {0, 0, 254, 0, 127},  {0, 0, 253, 0, 126},
                        {0, 0, 2, 0, 1},     {0, 0, 1, 0, 0},        {181, 0, 181, 0, 90}, {0, 0, -256, 0, 0},
                        {256, 0, 0, 0, 0},   {-44, -187, 168, 96, 6}};
  for (const Case& c : cases) {
    Rotation(c.first, 0, 0);
    VertexCount = 1;
    NormalX[0] = c.x;
    NormalY[0] = c.y;
    NormalZ[0] = c.z;
    ShadeVertices();
    EXPECT_EQ(VertexLight[0], c.light) << c.x << "," << c.y << "," << c.z;
  }
}

TEST(SortFaces, StableInsertionSortOnThePreviousOrder) {
  FaceCount = 3;
  VertexCount = 3;
  for (int f = 0; f < 3; ++f) std::fill(Faces[f], Faces[f] + 3, static_cast<std::uint16_t>(f));
  VertexDepth[0] = 5;  // keys: three times the depth
  VertexDepth[1] = 3;
  VertexDepth[2] = 5;
  FaceOrder[1] = 0;
  FaceOrder[2] = 1;
  FaceOrder[3] = 2;
  SortFaces();
  EXPECT_EQ(FaceOrder[1], 1);
  EXPECT_EQ(FaceOrder[2], 0);
  EXPECT_EQ(FaceOrder[3], 2);
  EXPECT_EQ(DepthKeys[1], 9);
  EXPECT_EQ(DepthKeys[3], 15);
}

TEST(IsFrontFacing, CounterClockwiseOnScreenAndEdgeOn) {
  Faces[0][0] = 0;
  Faces[0][1] = 1;
  Faces[0][2] = 2;
  const auto facing = [](std::array<std::int16_t, 6> p) {
    for (std::size_t v = 0; v < 3; ++v) {
      ScreenX[v] = p[2 * v];
      ScreenY[v] = p[2 * v + 1];
    }
    return IsFrontFacing(0);
  };
  EXPECT_TRUE(facing({0, 0, 0, 1, 1, 0}));
  EXPECT_FALSE(facing({0, 0, 1, 0, 0, 1}));
  EXPECT_TRUE(facing({0, 0, 5, 5, 10, 10}));  // on one line
  EXPECT_TRUE(facing({7, 7, 7, 7, 7, 7}));    // on one point
  // Past +-16383 the products outgrow 32 bits; the answer stays the exact one.
  EXPECT_TRUE(facing({-32768, -32768, -32768, 32767, 32767, -32768}));
  EXPECT_FALSE(facing({-32768, -32768, 32767, -32768, -32768, 32767}));
  EXPECT_TRUE(facing({-30000, 20000, 30000, 20000, 30001, 20000}));  // a sliver on one row
}

TEST(ShippedObject, StartingViewFacesAndKeys) {
  PrepareObject();
  Rotation(96, 0, 0);
  ProjectionCentre = {160, 70};
  ShadeVertices();
  ProjectVertices();
  int front = 0;
  for (int f = 0; f < FaceCount; ++f) front += IsFrontFacing(f);
  // Caps and walls split about evenly between the faces turned to the eye and those turned away.
  EXPECT_GT(front, 300);
  EXPECT_LT(front, 400);
  SortFaces();
  for (int slot = 2; slot <= FaceCount; ++slot) ASSERT_LE(DepthKeys[slot - 1], DepthKeys[slot]);
}

}  // namespace
