/*
 * Defines the shared rotation angles, each starting at zero.
 */
#include "render3d/Rotation.h"

namespace render3d {

std::array<std::uint8_t, 3> RotationAngles{};

}  // namespace render3d
