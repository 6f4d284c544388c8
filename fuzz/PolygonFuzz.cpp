// The Gouraud triangle filler with arbitrary 16-bit points and colours: every
// write must stay inside the frame buffer and the edge tables.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render3d/ScanConversion.h"
#include "render3d/Spans.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t PointBytes = 5;  // x, y (16 bits each, little-endian), colour
  if (size < 3 * PointBytes) return 0;
  render3d::PolygonVertices.count = 3;
  for (std::size_t i = 0; i < 3; ++i) {
    const std::uint8_t* point = data + i * PointBytes;
    render3d::PolygonVertices.x[i] = static_cast<std::int16_t>(point[0] | point[1] << 8);
    render3d::PolygonVertices.y[i] = static_cast<std::int16_t>(point[2] | point[3] << 8);
    render3d::PolygonVertices.colour[i] = point[4];
  }
  render3d::DrawGouraudTriangle();
  return 0;
}
