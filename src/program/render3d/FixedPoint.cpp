/*
 * Computes floor(sqrt(n)) over the whole 64-bit range, one result bit for each power of four.
 */
#include "render3d/FixedPoint.h"

namespace render3d {

std::uint64_t IntSqrt(std::uint64_t n) {
  std::uint64_t root = 0;
  for (std::uint64_t bit = std::uint64_t{1} << 62; bit != 0; bit >>= 2) {
    const std::uint64_t trial = root + bit;
    root >>= 1;
    // n keeps the remainder not yet taken by root.
    if (trial <= n) {
      n -= trial;
      root += bit;
    }
  }
  return root;
}

}  // namespace render3d
