#include "render3d/Rotation.h"

#include "render3d/FixedPoint.h"
#include "render3d/Mesh.h"

namespace render3d {

std::array<std::uint8_t, 3> RotationAngles{};
std::int32_t RotationMatrix[3][3];
ScreenPoint ProjectionCentre{160, 70};

// Rx(first) . Ry(second) . Rz(third), with the argument order of every
// product as the matrix was first worked out: the second factor is the one
// that loses its low bits.
void BuildRotation() {
  const std::int32_t s1 = SineTable[RotationAngles[0]], c1 = CosineTable[RotationAngles[0]];
  const std::int32_t s2 = SineTable[RotationAngles[1]], c2 = CosineTable[RotationAngles[1]];
  const std::int32_t s3 = SineTable[RotationAngles[2]], c3 = CosineTable[RotationAngles[2]];
  const std::int32_t s1s2 = FixMul(s1, s2), c1s2 = FixMul(c1, s2);
  RotationMatrix[0][0] = FixMul(c2, c3);
  RotationMatrix[0][1] = FixMul(c2, s3);
  RotationMatrix[0][2] = -s2;
  RotationMatrix[1][0] = FixMul(-c1, s3) + FixMul(s1s2, c3);
  RotationMatrix[1][1] = FixMul(c1, c3) + FixMul(s1s2, s3);
  RotationMatrix[1][2] = FixMul(s1, c2);
  RotationMatrix[2][0] = FixMul(s1, s3) + FixMul(c1s2, c3);
  RotationMatrix[2][1] = FixMul(-c3, s1) + FixMul(c1s2, s3);
  RotationMatrix[2][2] = FixMul(c1, c2);
}

void ProjectVertices() {
  const auto& m = RotationMatrix;
  for (int i = 0; i < VertexCount; ++i) {
    const std::int64_t x = ObjectX[i], y = ObjectY[i], z = ObjectZ[i];
    const std::int32_t rx = Wrap32(x * m[0][0] + y * m[0][1] + z * m[0][2]) >> 16;
    const std::int32_t ry = Wrap32(x * m[1][0] + y * m[1][1] + z * m[1][2]) >> 16;
    const std::int32_t rz = Wrap32(x * m[2][0] + y * m[2][1] + z * m[2][2]) >> 16;
    // The eye looks down the rotated z axis from its positive side: larger depth is farther.
    const std::int32_t depth = -rz;
    VertexDepth[i] = static_cast<std::int16_t>(depth);
    std::int32_t d = depth + ViewDistance;
    if (d <= FocalLength) d = FocalLength;
    ScreenX[i] = static_cast<std::int16_t>(ProjectionCentre.column + std::int64_t{rx} * FocalLength / d);
    ScreenY[i] = static_cast<std::int16_t>(ProjectionCentre.row - std::int64_t{ry} * FocalLength / d);
  }
}

}  // namespace render3d
