/*
 * Checks the seeded generator: a seed fixes the sequence of draws, Random(Range) falls in 0 to
 * Range - 1 and spreads evenly, a range below two gives 0, and Randomize replaces the seed. The
 * seed is shared state, so each test sets it before drawing.
 */
#include "platform/rtl/random.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

std::vector<std::int32_t> Draws(int Count, std::int32_t Range) {
  std::vector<std::int32_t> draws;
  for (int i = 0; i < Count; ++i) draws.push_back(Random(Range));
  return draws;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
  SetRandSeed(4711);
  EXPECT_EQ(RandSeed(), 4711u);
  auto first = Draws(50, 10);
  SetRandSeed(4711); // the same seed again starts anew
  EXPECT_EQ(Draws(50, 10), first);
  SetRandSeed(4712);
  EXPECT_NE(Draws(50, 10), first);
}

TEST(RandomTest, DrawsAreUniformOverTheRange) {
  SetRandSeed(1);
  std::array<int, 10> counts{};
  const int n = 100000;
  for (int i = 0; i < n; ++i) {
    std::int32_t d = Random(10);
    ASSERT_GE(d, 0);
    ASSERT_LT(d, 10);
    ++counts[std::size_t(d)];
  }
  // Chi-square with 9 degrees of freedom: 27.9 is its 0.1 % quantile.
  double chi2 = 0;
  // Each of the ten values is expected n / 10 = 10000 times; chi2 sums each squared miss divided
  // by that count.
  for (int c : counts) chi2 += (c - n / 10.0) * (c - n / 10.0) / (n / 10.0);
  EXPECT_LT(chi2, 27.9);
}

TEST(RandomTest, EmptyRangeGivesZeroAndRandomizeSeeds) {
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-3), 0);
  EXPECT_EQ(Random(1), 0);
  SetRandSeed(0);
  Randomize();
  EXPECT_NE(RandSeed(), 0u); // seeded from the tick count
}

} // namespace
