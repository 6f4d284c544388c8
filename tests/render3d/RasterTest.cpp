// Edge walking, spans and triangles, against their worked values.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "display/Composition.h"
#include "render3d/Division.h"
#include "render3d/Mesh.h"
#include "render3d/Ordering.h"
#include "render3d/ScanConversion.h"
#include "render3d/Spans.h"

namespace {

using namespace render3d;
using display::FrameBuffer;

// Every test starts from a frame filled with this value. Row and Drawn count a pixel as drawn only
// when it differs from it, so the colours the tests expect must never equal it.
constexpr std::uint8_t Untouched = 0xEE;

// Loads the points in order into PolygonVertices as column, row and colour, and sets the count.
// The casts narrow each value to its field's width.
void SetPolygon(std::initializer_list<std::array<int, 3>> points) {
  PolygonVertices.count = static_cast<std::uint16_t>(points.size());
  int i = 0;
  for (const auto& p : points) {
    PolygonVertices.x[i] = static_cast<std::int16_t>(p[0]);
    PolygonVertices.y[i] = static_cast<std::int16_t>(p[1]);
    PolygonVertices.colour[i++] = static_cast<std::uint8_t>(p[2]);
  }
}

// SetUp fills the frame buffer with Untouched so that only pixels a test draws show up. TearDown
// zeroes the shared buffer so no marks carry into other tests.
class Raster : public ::testing::Test {
 protected:
  void SetUp() override { std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), Untouched); }
  void TearDown() override { std::fill(std::begin(FrameBuffer), std::end(FrameBuffer), 0); }
  // The pixels a row holds from column `from`, up to the first untouched one.
  static std::vector<int> Row(int y, int from = 0) {
    std::vector<int> pixels;
    // Reads rightwards and stops at the first untouched pixel or at column 320. For example,
    // Row(3, 8) in TriangleTablesAndRows reads columns 8 to 10 and stops at 11.
    for (int x = from; x < 320 && FrameBuffer[y * 320 + x] != Untouched; ++x)
      pixels.push_back(FrameBuffer[y * 320 + x]);
    return pixels;
  }
  static int Drawn() {
    return static_cast<int>(
        std::count_if(std::begin(FrameBuffer), std::end(FrameBuffer), [](std::uint8_t p) { return p != Untouched; }));
  }
};

// Columns advance 3 over 6 rows, half a column a row, and show truncated as 10, 10, 11, and so on.
// Colours gain 80 over 6 rows, yet row 5 holds 59 and row 8 ends at 99. So the table keeps a
// truncated step per row rather than exact values.
TEST_F(Raster, EdgeWalkTruncatesItsSteps) {
  SetPolygon({{10, 2, 20}, {13, 8, 100}});  // down to point 1, and back up
  ScanEdges();
  const int columns[] = {10, 10, 11, 11, 12, 12, 13};
  const int colours[] = {20, 33, 46, 59, 73, 86, 99};
  for (int y = 2; y <= 8; ++y) {
    EXPECT_EQ(EdgeTables.down[y].x, columns[y - 2]) << y;
    EXPECT_EQ(EdgeTables.down[y].colour, colours[y - 2]) << y;
  }
}

// The long edge (10,2)-(13,8) fills the up table as in EdgeWalkTruncatesItsSteps. The down table
// walks (10,2)-(3,6) at -1.75 columns a row, truncated to 10, 8, 6, 4, then (3,6)-(13,8) at 5 a
// row. Each row fills inclusively from its down column to its up column. For example, row 6 spans
// 3 to 12, ten pixels, the first case of SpanValuesAndClipping.
TEST_F(Raster, TriangleTablesAndRows) {
  SetPolygon({{10, 2, 20}, {3, 6, 60}, {13, 8, 100}});
  DrawGouraudTriangle();
  const int downColumns[] = {10, 8, 6, 4, 3, 8, 13};
  const int downColours[] = {20, 30, 40, 50, 60, 80, 100};
  for (int y = 2; y <= 8; ++y) {
    EXPECT_EQ(EdgeTables.down[y].x, downColumns[y - 2]) << y;
    EXPECT_EQ(EdgeTables.down[y].colour, downColours[y - 2]) << y;
  }
  EXPECT_EQ(EdgeTables.up[8].colour, 99);
  EXPECT_EQ(Row(2, 10), (std::vector<int>{20}));
  EXPECT_EQ(Row(3, 8), (std::vector<int>{30, 31, 32}));
  EXPECT_EQ(Row(4, 6), (std::vector<int>{40, 41, 42, 43, 44, 45}));
  EXPECT_EQ(Row(5, 4), (std::vector<int>{50, 51, 52, 53, 54, 55, 56, 57}));
  EXPECT_EQ(Row(6, 3), (std::vector<int>{60, 61, 62, 63, 65, 66, 67, 69, 70, 71}));
  EXPECT_EQ(Row(7, 8), (std::vector<int>{80, 81, 82, 83, 84}));
  EXPECT_EQ(Row(8, 13), (std::vector<int>{100}));
  // Row 2 has 1 pixel, row 3 has 3 (columns 8 to 10), and so on through row 8. The total of 34
  // shows nothing was written outside those spans.
  EXPECT_EQ(Drawn(), 1 + 3 + 6 + 8 + 10 + 5 + 1);
}

TEST_F(Raster, EdgesClippedAtTheTopAndSkippedOffScreen) {
  // Top above row 0: enters at row 0 as if walked from its top point.
  SetPolygon({{0, -10, 0}, {100, 90, 100}});
  ScanEdges();
  // The edge moves one column and one colour unit per row, so entering 10 rows below its top gives
  // 10 for both.
  EXPECT_EQ(EdgeTables.down[0].x, 10);
  EXPECT_EQ(EdgeTables.down[0].colour, 10);
  struct Case {
    int topRow, bottomRow;
    bool walked;
  };
  // ScanEdges returns whether it walked the edge. An edge starting on row 200 or ending on row 0
  // is walked; one starting on row 201 or ending on row -1 is not.
  for (const Case& c : {Case{200, 210, true}, Case{201, 210, false}, Case{-5, -1, false}, Case{-5, 0, true}}) {
    // Both rows are reset to -99 before each case, so a value left by an earlier case cannot
    // satisfy the check below.
    EdgeTables.down[200].x = EdgeTables.down[0].x = -99;
    SetPolygon({{50, c.topRow, 0}, {50, c.bottomRow, 0}});
    EXPECT_EQ(ScanEdges(), c.walked) << c.topRow;
  }
  EXPECT_EQ(EdgeTables.down[0].x, 50);  // the edge ending on row 0 wrote row 0
  // An edge far below the tables ends at their last row.
  SetPolygon({{0, 190, 0}, {0, 30000, 0}});
  EXPECT_TRUE(ScanEdges());
}

// The expected values fit a step of (cr - cl) / (xr - xl + 1) per pixel, with each result
// truncated. For example, 60 to 73 over 10 pixels steps by 1.3: 60, 61.3, 62.6, 63.9, 65.2 give
// 60, 61, 62, 63, 65. The step is not recomputed when a span is clipped: -10 to 9 with 0 to 100
// steps by 5 and shows 50 at column 0.
TEST_F(Raster, SpanValuesAndClipping) {
  struct Case {
    int xl, xr, cl, cr, firstColumn;
    std::vector<int> pixels;
  };
  const Case cases[] = {
      {3, 12, 60, 73, 3, {60, 61, 62, 63, 65, 66, 67, 69, 70, 71}},
      {0, 4, 0, 127, 0, {0, 25, 50, 76, 101}},
      {-10, 9, 0, 100, 0, {50, 55, 60, 65, 70, 75, 80, 85, 90, 95}},
      {-3, 2, 40, 10, 0, {25, 20, 15}},
      {310, 330, 100, 0, 310, {100, 95, 90, 85, 80, 76, 71, 66, 61, 57}},
      {7, 7, 90, 30, 7, {90}},
      {20, 27, 33, 33, 20, {33, 33, 33, 33, 33, 33, 33, 33}},
  };
  int row = 0;
  for (const Case& c : cases) {
    FillGouraudSpan(row, static_cast<std::int16_t>(c.xl), static_cast<std::int16_t>(c.xr),
                    static_cast<std::uint8_t>(c.cl), static_cast<std::uint8_t>(c.cr));
    EXPECT_EQ(Row(row, c.firstColumn), c.pixels) << "span " << c.xl << " to " << c.xr;
    // The column just left of the first expected pixel must stay untouched, which catches a span
    // that starts one column early. Spans clipped to column 0 skip this check.
    if (c.firstColumn > 0) {
      EXPECT_EQ(FrameBuffer[row * 320 + c.firstColumn - 1], Untouched);
    }
    ++row;
  }
  EXPECT_EQ(Drawn(), 10 + 5 + 10 + 3 + 10 + 1 + 8);
  // Spans lying wholly left of column 0 or wholly right of column 319 draw nothing, so the count
  // stays 47.
  FillGouraudSpan(row, -5, -1, 9, 9);
  FillGouraudSpan(row, 320, 330, 9, 9);
  EXPECT_EQ(Drawn(), 47);
}

// Three triangles draw nothing: one that reaches the screen only at row 0 from above, one that
// reaches only row 199 from below, and one flat on a single row. One whose top edge lies on row
// 198 draws exactly rows 198 and 199, so nothing lands past the last row.
TEST_F(Raster, TrianglesAtTheScreenEdges) {
  SetPolygon({{10, 0, 9}, {50, 0, 9}, {30, -5, 9}});
  DrawGouraudTriangle();
  SetPolygon({{10, 199, 9}, {50, 199, 9}, {30, 230, 9}});
  DrawGouraudTriangle();
  SetPolygon({{10, 50, 9}, {60, 50, 9}, {90, 50, 9}});  // flat on one row
  DrawGouraudTriangle();
  EXPECT_EQ(Drawn(), 0);
  SetPolygon({{100, 198, 9}, {140, 198, 9}, {120, 250, 9}});
  DrawGouraudTriangle();
  for (int y = 0; y < 200; ++y) {
    const bool any =
        std::any_of(FrameBuffer + y * 320, FrameBuffer + y * 320 + 320, [](std::uint8_t p) { return p != Untouched; });
    EXPECT_EQ(any, y == 198 || y == 199) << y;
  }
}

// Both faces cover the same triangle, so the corner pixel shows whichever face FaceOrder draws
// last. FaceOrder slots count from 1. With every vertex light at 127, the colour depends only on
// the face number's parity.
TEST_F(Raster, DrawObjectColoursCornersWithTheFaceParity) {
  VertexCount = 3;
  FaceCount = 2;
  const std::int16_t xs[] = {10, 10, 30}, ys[] = {10, 30, 10};
  for (int v = 0; v < 3; ++v) {
    ScreenX[v] = xs[v];
    ScreenY[v] = ys[v];
  }
  for (int f = 0; f < 2; ++f) {
    Faces[f][0] = 0;
    Faces[f][1] = 1;
    Faces[f][2] = 2;
  }
  FaceOrder[1] = 1;  // the nearest slot: drawn last
  FaceOrder[2] = 0;
  VertexLight[0] = VertexLight[1] = VertexLight[2] = 127;
  DrawObject();
  EXPECT_EQ(FrameBuffer[10 * 320 + 10], 128);  // face 1, odd: one step brighter
  FaceOrder[1] = 0;
  FaceOrder[2] = 1;
  DrawObject();
  EXPECT_EQ(FrameBuffer[10 * 320 + 10], 127);  // face 0, even
}

// The reciprocal division against the compiler's '/' for every divisor it
// serves and past them: every numerator near 0, and numerators at, just
// under and just over multiples of the divisor up to and past 2^48, either sign.
TEST(Division, TruncatesAsDividingDoes) {
  // Every divisor is checked against every numerator from -3000 to 3000.
  std::vector<std::int64_t> numerators;
  for (std::int64_t n = -3000; n <= 3000; ++n) numerators.push_back(n);
  // The loop runs 64 divisors past ReciprocalDivisors to cover values beyond those it serves.
  for (std::int32_t d = 1; d <= ReciprocalDivisors + 64; ++d) {
    std::vector<std::int64_t> near = numerators;
    // Each step stays a multiple of d and grows about threefold. For d = 5 the multiples are 5,
    // 20, 65, 200, and so on, up to 2^50.
    for (std::int64_t multiple = d; multiple < (std::int64_t{1} << 50); multiple = multiple * 3 + d)
      for (const std::int64_t offset : {-1, 0, 1}) {
        near.push_back(multiple + offset);
        near.push_back(-(multiple + offset));
      }
    for (const std::int64_t edge : {(std::int64_t{1} << 48) - 1, std::int64_t{1} << 48, (std::int64_t{1} << 48) + 1}) {
      near.push_back(edge);
      near.push_back(-edge);
    }
    // C++ integer division truncates toward zero, so negative numerators check that rounding too:
    // -7 / 2 must give -3.
    for (const std::int64_t n : near) ASSERT_EQ(DivideTruncating(n, d), n / d) << n << " / " << d;
  }
}

}  // namespace
