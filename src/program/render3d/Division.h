#pragma once
// Signed division truncating toward zero, as IDIV does, by a multiply with a
// reciprocal from a table for the small divisors the screen gives (edge
// heights, span widths), exact for every numerator below 2^48 in magnitude.
#include <array>
#include <cstdint>

namespace render3d {

inline constexpr int ReciprocalDivisors = 1024;

// ceil(2^64 / d) for d from 2: (2^64 - 1) / d + 1, in 64 bits.
inline constexpr std::array<std::uint64_t, ReciprocalDivisors> Reciprocals = [] {
  std::array<std::uint64_t, ReciprocalDivisors> table{};
  for (int d = 2; d < ReciprocalDivisors; ++d)
    table[static_cast<std::size_t>(d)] = UINT64_MAX / static_cast<std::uint64_t>(d) + 1;
  return table;
}();

// n / d for d >= 1. With m = ceil(2^64 / d), |n| m / 2^64 floors to |n| / d
// whenever |n| d < 2^64, which |n| < 2^48 and d < 1024 keep.
__extension__ using Unsigned128 = unsigned __int128;

inline std::int64_t DivideTruncating(std::int64_t n, std::int32_t d) {
  if (d == 1) return n;
  const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  if (d < 2 || d >= ReciprocalDivisors || magnitude >= (std::uint64_t{1} << 48)) return n / d;
  const auto quotient = static_cast<std::int64_t>(static_cast<std::uint64_t>(
      (static_cast<Unsigned128>(magnitude) * Reciprocals[static_cast<std::size_t>(d)]) >> 64));
  return n < 0 ? -quotient : quotient;
}

}  // namespace render3d
