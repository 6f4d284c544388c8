#pragma once
#include <array>
#include <cstdint>

namespace render3d {

// The object's three turns, 256 steps to a full turn, wrapping. The second
// is also the phase of the text's wave.
extern std::array<std::uint8_t, 3> RotationAngles;

}  // namespace render3d
