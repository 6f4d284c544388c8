/*
 * Orders faces by depth and draws them back to front, dropping the ones turned away. SortFaces
 * refreshes each slot's key from its corners' VertexDepth, then insertion-sorts slots 1 to
 * FaceCount in ascending order. Starting from the last frame's order keeps the sort short.
 * DrawObject walks the slots from FaceCount down and passes each front-facing triangle to
 * DrawGouraudTriangle through PolygonVertices.
 */
#include "render3d/Ordering.h"

#include <cstdint>

#include "render3d/Mesh.h"
#include "render3d/ScanConversion.h"
#include "render3d/Spans.h"

namespace render3d {

void SortFaces() {
  for (int slot = 1; slot <= FaceCount; ++slot) {
    const auto* corners = Faces[FaceOrder[slot]];
    // The sum serves as the key: it is three times the mean, so faces sort the same as by their
    // centres.
    DepthKeys[slot] =
        static_cast<std::int16_t>(VertexDepth[corners[0]] + VertexDepth[corners[1]] + VertexDepth[corners[2]]);
  }
  for (int slot = 2; slot <= FaceCount; ++slot) {
    const std::uint16_t face = FaceOrder[slot];
    const std::int16_t key = DepthKeys[slot];
    DepthKeys[0] = key;  // the sentinel ends the scan without a bound test
    int j = slot - 1;
    // Strict < keeps equal keys in the previous frame's order.
    while (key < DepthKeys[j]) {
      FaceOrder[j + 1] = FaceOrder[j];
      DepthKeys[j + 1] = DepthKeys[j];
      --j;
    }
    FaceOrder[j + 1] = face;
    DepthKeys[j + 1] = key;
  }
}

bool IsFrontFacing(int face) {
  const auto* corners = Faces[face];
  // Differences of 16-bit coordinates reach 17 bits; their products, 34.
  const std::int64_t dx1 = ScreenX[corners[0]] - ScreenX[corners[1]];
  const std::int64_t dy1 = ScreenY[corners[0]] - ScreenY[corners[1]];
  const std::int64_t dx2 = ScreenX[corners[1]] - ScreenX[corners[2]];
  const std::int64_t dy2 = ScreenY[corners[1]] - ScreenY[corners[2]];
  // Compares the two products instead of testing the sign of their difference; 64 bits hold both
  // exactly.
  return dy1 * dx2 >= dx1 * dy2;
}

void DrawObject() {
  // Set once because every face is a triangle; ScanEdges writes slot 3 itself on each call.
  PolygonVertices.count = 3;
  for (int i = 0; i < FaceCount; ++i) {
    // i = 0 reads slot FaceCount, the largest depth and so the farthest face; slot 0 is never
    // drawn.
    const int face = FaceOrder[FaceCount - i];
    if (!IsFrontFacing(face)) continue;
    const int parity = face & 1;  // the two triangles of a wall section show one step apart
    for (int corner = 0; corner < 3; ++corner) {
      const int v = Faces[face][corner];
      PolygonVertices.x[corner] = ScreenX[v];
      PolygonVertices.y[corner] = ScreenY[v];
      // Light is at most 127, so adding the parity gives at most 128.
      PolygonVertices.colour[corner] = static_cast<std::uint8_t>(VertexLight[v] + parity);
    }
    DrawGouraudTriangle();
  }
}

}  // namespace render3d
