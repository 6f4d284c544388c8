/*
 * Lights the object with normals kept per vertex. ComputeVertexNormals runs once on the
 * object-space mesh: for each vertex it scans every face, adds the scaled normal of each face
 * touching that vertex, then rescales the sum to length 256. The work is vertices times faces, 360
 * x 696 for the carried mesh. ShadeVertices runs each frame after BuildRotation. It dots each
 * stored normal with the matrix row that gives the rotated z and stores the result in VertexLight.
 */
#include "render3d/Shading.h"

#include <cstdint>

#include "render3d/FixedPoint.h"
#include "render3d/Mesh.h"
#include "render3d/Rotation.h"

namespace render3d {
namespace {

std::int64_t SumOfSquares(std::int64_t x, std::int64_t y, std::int64_t z) { return x * x + y * y + z * z; }

}  // namespace

void ComputeVertexNormals() {
  for (int v = 0; v < VertexCount; ++v) {
    std::int32_t sumX = 0, sumY = 0, sumZ = 0;
    for (int f = 0; f < FaceCount; ++f) {
      const int a = Faces[f][0], b = Faces[f][1], c = Faces[f][2];
      // Every face is tested for each vertex; no adjacency list is kept.
      if (a != v && b != v && c != v) continue;
      const std::int64_t e1x = ObjectX[a] - ObjectX[b], e1y = ObjectY[a] - ObjectY[b], e1z = ObjectZ[a] - ObjectZ[b];
      const std::int64_t e2x = ObjectX[c] - ObjectX[b], e2y = ObjectY[c] - ObjectY[b], e2z = ObjectZ[c] - ObjectZ[b];
      // The cross product in 32 signed bits.
      const std::int32_t nx = Wrap32(e1z * e2y - e1y * e2z);
      const std::int32_t ny = Wrap32(e1x * e2z - e1z * e2x);
      const std::int32_t nz = Wrap32(e1y * e2x - e1x * e2y);
      // The largest faces' squared lengths pass 2^32: the sum is formed at full width.
      const auto length = static_cast<std::int64_t>(IntSqrt(static_cast<std::uint64_t>(SumOfSquares(nx, ny, nz))));
      if (length == 0) continue;  // corners on one line: no direction to add
      // Example: nx 300, ny 0, nz 400 gives a length of 500 and adds (307, 0, 409), each quotient
      // truncated toward zero.
      sumX = Wrap32(sumX + std::int64_t{nx} * 512 / length);
      sumY = Wrap32(sumY + std::int64_t{ny} * 512 / length);
      sumZ = Wrap32(sumZ + std::int64_t{nz} * 512 / length);
    }
    const auto length = static_cast<std::int64_t>(IntSqrt(static_cast<std::uint64_t>(SumOfSquares(sumX, sumY, sumZ))));
    // A vertex on no face, or one whose face normals cancel, gets a zero normal and therefore
    // light 0.
    if (length == 0) {
      NormalX[v] = NormalY[v] = NormalZ[v] = 0;
      continue;
    }
    // The int64 product keeps sum x 256 from overflowing before the division.
    NormalX[v] = static_cast<std::int16_t>(std::int64_t{sumX} * 256 / length);
    NormalY[v] = static_cast<std::int16_t>(std::int64_t{sumY} * 256 / length);
    NormalZ[v] = static_cast<std::int16_t>(std::int64_t{sumZ} * 256 / length);
  }
}

void ShadeVertices() {
  // Row 2 maps object-space vectors to their rotated z, so one dot product gives the normal's part
  // along the viewing axis.
  const std::int32_t* towardsEye = RotationMatrix[2];
  for (int i = 0; i < VertexCount; ++i) {
    // A normal of length 256 against a unit 16.16 row gives about 256 x 65536 x cos; the shift by
    // 16 leaves about 256 x cos.
    std::int32_t t = Wrap32(std::int64_t{NormalX[i]} * towardsEye[0] + std::int64_t{NormalY[i]} * towardsEye[1] +
                            std::int64_t{NormalZ[i]} * towardsEye[2]) >>
                     16;
    // This brings the value to about 128 x cos; for example, cos 0.5 gives 64.
    t >>= 1;
    // Normals turned away give a negative t and clamp to 0; a face-on normal, about 128, clamps to
    // 127.
    if (t <= 0) t = 0;
    if (t >= 127) t = 127;
    VertexLight[i] = static_cast<std::uint16_t>(t);
  }
}

}  // namespace render3d
