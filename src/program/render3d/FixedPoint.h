#pragma once
// 16.16 fixed point (65536 = 1.0), the trigonometric tables and the integer square root.
#include <cstdint>

namespace render3d {

// Entry i: the sine or cosine of i/256 of a turn in 16.16, rounded, except
// that SineTable[64] and SineTable[192] hold +-65535.
extern const std::int32_t SineTable[256];
extern const std::int32_t CosineTable[256];

// The low 32 bits as a signed number: the wrap of the program's 32-bit
// arithmetic, written out so that no value is undefined behaviour.
constexpr std::int32_t Wrap32(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// (a x (b >> 2)) >> 14 in 32 signed bits: only the second factor loses its
// two low bits, so the order of the arguments matters.
constexpr std::int32_t FixMul(std::int32_t a, std::int32_t b) { return Wrap32(std::int64_t{a} * (b >> 2)) >> 14; }

// floor(sqrt(n)), by the bit-pair method.
std::uint64_t IntSqrt(std::uint64_t n);

}  // namespace render3d
