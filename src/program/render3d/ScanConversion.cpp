#include "render3d/ScanConversion.h"

#include <cstdint>

#include "render3d/Division.h"

namespace render3d {
namespace {

constexpr int BottomRow = 199;

// 16.16 step from one end's value to the other's over dy rows, truncated toward zero.
std::int32_t Step(std::int32_t from, std::int32_t to, std::int32_t dy) {
  return static_cast<std::int32_t>(DivideTruncating(std::int64_t{to - from} * 65536, dy));
}

// a + n x step in 32 bits that wrap, as the 386's IMUL and ADD do; only
// polygons far beyond the object's reach come near that.
std::int32_t Advance(std::int32_t accumulator, std::int32_t rows, std::int32_t step) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(accumulator) +
                                   static_cast<std::uint32_t>(rows) * static_cast<std::uint32_t>(step));
}

// One edge, from its top end to its bottom end. Returns whether it was walked.
bool WalkEdge(int i) {
  const PolygonPoints& p = PolygonVertices;
  if (p.y[i] == p.y[i + 1]) return false;  // horizontal: the neighbouring edges cover its row
  const bool down = p.y[i + 1] > p.y[i];
  const int top = down ? i : i + 1;
  const int bottom = down ? i + 1 : i;
  EdgeEntry* half = down ? EdgeTables.down : EdgeTables.up;

  std::int32_t ya = p.y[top];
  const std::int32_t yb = p.y[bottom];
  if (ya > 200) return false;  // starts below the screen
  if (yb < 0) return false;    // ends above it
  const std::int32_t dy = yb - ya;
  const std::int32_t columnStep = Step(p.x[top], p.x[bottom], dy);
  const std::int32_t colourStep = Step(p.colour[top], p.colour[bottom], dy);
  auto column = static_cast<std::int32_t>(std::uint32_t(p.x[top]) << 16);
  auto colour = static_cast<std::int32_t>(std::uint32_t(p.colour[top]) << 16);
  if (ya <= 0) {
    // Enter at row 0 with the values the walk would have reached there.
    column = Advance(column, -ya, columnStep);
    colour = Advance(colour, -ya, colourStep);
    ya = 0;
  }
  // Rows past the tables are never shown: the walk ends at the tables' last row.
  const std::int32_t last = yb < EdgeTableRows ? yb : EdgeTableRows - 1;
  for (std::int32_t y = ya; y <= last; ++y) {
    half[y].x = static_cast<std::int16_t>(column >> 16);
    half[y].colour = static_cast<std::uint8_t>(colour >> 16);
    column = Advance(column, 1, columnStep);
    colour = Advance(colour, 1, colourStep);
  }
  return true;
}

}  // namespace

PolygonPoints PolygonVertices;
EdgeTableHalves EdgeTables;

RowRange FindRowRange() {
  std::int16_t first = 32767, last = -32767;
  for (int i = 0; i < PolygonVertices.count; ++i) {
    if (PolygonVertices.y[i] < first) first = PolygonVertices.y[i];
    if (PolygonVertices.y[i] > last) last = PolygonVertices.y[i];
  }
  if (first <= 0) first = 0;
  if (last >= BottomRow) last = BottomRow;
  return {first, last};
}

bool ScanEdges() {
  PolygonPoints& p = PolygonVertices;
  p.x[p.count] = p.x[0];
  p.y[p.count] = p.y[0];
  p.colour[p.count] = p.colour[0];
  bool walked = false;
  for (int i = 0; i < p.count; ++i) walked |= WalkEdge(i);
  return walked;
}

}  // namespace render3d
