// FixMul, IntSqrt and the stored sine and cosine tables.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "render3d/FixedPoint.h"

namespace {

using namespace render3d;

// In 16.16, 65536 is 1.0. 65536 × 65535 gives 65532, not 65535: the second factor's two low bits
// are cleared, then the product is divided by 65536 and floored. So 46341 × -46341 uses -46344 and
// gives -32771.
TEST(FixMul, OnlyTheSecondFactorLosesItsLowBits) {
  struct Case {
    std::int32_t a, b, product;
  };
  for (const Case& c :
       {Case{65536, 65536, 65536}, Case{65535, 65536, 65535}, Case{65536, 65535, 65532}, Case{-46341, 65536, -46341},
        Case{-65536, 46341, -46340}, Case{46341, 46341, 32767}, Case{46341, -46341, -32771}})
    EXPECT_EQ(FixMul(c.a, c.b), c.product) << c.a << " x " << c.b;
}

// The root rounds down over the full 64-bit range: 2^64 - 1 gives 2^32 - 1.
TEST(IntSqrt, RoundsDown) {
  struct Case {
    std::uint64_t n, root;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{3, 1}, Case{4, 2}, Case{8, 2}, Case{65535, 255}, Case{65536, 256},
                        Case{4294967295u, 65535}, Case{5852250000u, 76500}, Case{~std::uint64_t{0}, 4294967295u}})
    EXPECT_EQ(IntSqrt(c.n), c.root) << c.n;
}

// 256 steps per turn, values in 16.16. Sine at 64 and 192 holds ±65535 where the rule gives
// ±65536; these are the two exceptions.
TEST(TrigTables, FollowTheirRuleWithTheTwoExceptions) {
  const int index[] = {0, 1, 16, 32, 64, 96, 128, 192, 255};
  const std::int32_t sine[] = {0, 1608, 25080, 46341, 65535, 46341, 0, -65535, -1608};
  const std::int32_t cosine[] = {65536, 65516, 60547, 46341, 0, -46341, -65536, 0, 65516};
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(SineTable[index[k]], sine[k]) << index[k];
    EXPECT_EQ(CosineTable[index[k]], cosine[k]) << index[k];
  }
  for (int i = 0; i < 256; ++i) {
    const double angle = 2 * std::numbers::pi * i / 256;
    if (i != 64 && i != 192) {
      EXPECT_EQ(SineTable[i], std::lround(65536 * std::sin(angle))) << i;
    }
    EXPECT_EQ(CosineTable[i], std::lround(65536 * std::cos(angle))) << i;
  }
}

}  // namespace
