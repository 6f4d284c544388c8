#pragma once
// The object's orientation: three angles, the matrix made of them each frame,
// and the perspective projection of every vertex.
#include <array>
#include <cstdint>

namespace render3d {

// 256 steps to a full turn, wrapping. The second is also the phase of the text's wave.
extern std::array<std::uint8_t, 3> RotationAngles;
// 16.16 coefficients; row 2 gives the rotated z, towards the eye.
extern std::int32_t RotationMatrix[3][3];

struct ScreenPoint {
  std::int16_t column;
  std::int16_t row;
};
// Where the object's origin lands: the column is set by the main part, the row is fixed at 70.
extern ScreenPoint ProjectionCentre;

inline constexpr std::int32_t ViewDistance = 1500;  // eye to the object's origin, object units
inline constexpr std::int32_t FocalLength = 128;    // scale of the projection, and its smallest divisor

void BuildRotation();
void ProjectVertices();

}  // namespace render3d
