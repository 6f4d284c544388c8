#pragma once
// A polygon's outline walked edge by edge into per-row entries: one half of
// the tables for edges that run down the screen, one for edges that run up.
#include <cstdint>

namespace render3d {

struct PolygonPoints {
  std::uint16_t count;
  std::int16_t x[10];       // screen columns, not clipped
  std::int16_t y[10];       // screen rows, not clipped
  std::uint8_t colour[10];  // colour numbers 0 to 128
};
// Slot `count` receives a copy of point 0 while the edges are walked.
extern PolygonPoints PolygonVertices;

struct EdgeEntry {
  std::int16_t x;
  std::uint8_t colour;
};
inline constexpr int EdgeTableRows = 500;
struct EdgeTableHalves {
  EdgeEntry down[EdgeTableRows];
  EdgeEntry up[EdgeTableRows];
};
// Never cleared: each polygon's edges write the rows it covers.
extern EdgeTableHalves EdgeTables;

struct RowRange {
  std::int16_t first;
  std::int16_t last;
};
// The rows of the points, limited to 0 and 199.
RowRange FindRowRange();
// Walks every edge into the tables. Returns whether any edge was walked:
// a polygon with all its points on one row has none.
bool ScanEdges();

}  // namespace render3d
