// Exact fractions: sums, differences, comparisons, the integer and modulo parts, equality.
#include "plugins/arranger/analysis/CAaFrac.h"

#include <gtest/gtest.h>

using arranger::CAaFrac;

// Small fractions are changed in place and read back with EqualND, which compares the stored
// numerator and denominator, whereas Equal compares values: 2/4 equals 1/2 only under Equal. Sums
// are stored reduced, so 3/8 plus 1/8 reads as 1/2. Cmpf answers 1 for greater or equal, as 1/3
// against 2/6 shows.
TEST(CAaFrac, ArithmeticReducesAndComparesByValue) {
  CAaFrac a(3, 8);
  a.Add(CAaFrac(1, 8));
  EXPECT_TRUE(a.EqualND(1, 2));
  CAaFrac b(1, 4);
  b.Sub(CAaFrac(1, 4));
  EXPECT_TRUE(b.EqualND(0, 1));
  EXPECT_EQ(CAaFrac(1, 3).Cmpf(CAaFrac(2, 6)), 1);
  EXPECT_EQ(CAaFrac(1, 4).Cmpf(CAaFrac(1, 3)), 0);
  EXPECT_TRUE(CAaFrac(2, 4).Equal(CAaFrac(1, 2)));
  EXPECT_FALSE(CAaFrac(2, 4).EqualND(1, 2));
  CAaFrac mixed(5, 2);
  mixed.AddN(1);
  EXPECT_TRUE(mixed.EqualND(7, 2));
  mixed.SubN(3);
  EXPECT_TRUE(mixed.EqualND(1, 2));
}

TEST(CAaFrac, WholeAndFractionalParts) {
  CAaFrac t(7, 4);
  t.Trunc();
  EXPECT_TRUE(t.EqualND(1, 1));
  // Mod1 returns just the numerator of the remainder, 7 mod 4, while ModN keeps the fraction 3/4.
  EXPECT_EQ(CAaFrac(7, 4).Mod1(), 3u);
  CAaFrac m(7, 4);
  m.ModN(1);
  EXPECT_TRUE(m.EqualND(3, 4));
  EXPECT_TRUE(CAaFrac(8, 4).IsInteger());
  EXPECT_EQ(CAaFrac(9, 4).ToInt(), 2u);
}

TEST(CAaFrac, GcdByEuclidEvenForFarApartValues) {
  // A zero argument gives 1, not the other number.
  EXPECT_EQ(CAaFrac::GetGCD(0, 5), 1u);
  EXPECT_EQ(CAaFrac::GetGCD(12, 18), 6u);
  // Repeated subtraction would loop four billion times here.
  EXPECT_EQ(CAaFrac::GetGCD(0xFFFFFFFFu, 1), 1u);
  CAaFrac big(0xFFFFFFFEu, 2);
  big.Reduce();
  EXPECT_TRUE(big.EqualND(0x7FFFFFFFu, 1));
}

TEST(CAaFrac, ClearAndDifferenceWrapAsUnsigned) {
  CAaFrac c(3, 4);
  c.Clear();
  // Clear zeroes the denominator as well.
  EXPECT_TRUE(c.EqualND(0, 0));
  EXPECT_EQ(CAaFrac(1, 4).Cmp(CAaFrac(1, 2)), 0xFFFFFFFFu) << "1 - 2 in quarters wraps";
  EXPECT_EQ(CAaFrac(1, 1).CmpN(2), 0xFFFFFFFFu);
}
