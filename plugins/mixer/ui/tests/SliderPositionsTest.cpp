// The fader's position table and knob moves over it.
#include "plugins/mixer/ui/controls/SliderPositions.h"

#include <gtest/gtest.h>

namespace mixerui {
namespace {

// An 80-pixel fader with an 8-pixel knob has 73 positions.
constexpr int kPositions = 80 - 8 + 1;

TEST(SliderPositionsTest, LinearTableAlreadyHoldingTheCentreStaysLinear) {
  const auto table = SliderPositions::Build(0, 127, 100, kPositions);
  ASSERT_TRUE(table);
  ASSERT_EQ(table->Count(), 73);
  for (int i = 0; i < kPositions; ++i) EXPECT_EQ(table->ValueAt(i), i * 127 / 72) << i;
  EXPECT_EQ(table->ValueAt(57), 100);
}

TEST(SliderPositionsTest, CentreTakesTheLowerEntryOnATieAndBothSidesAreRefilled) {
  const auto table = SliderPositions::Build(0, 127, 101, kPositions);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->ValueAt(57), 101);
  EXPECT_EQ(table->ValueAt(0), 0);
  EXPECT_EQ(table->ValueAt(72), 127);
  for (int j = 1; j < 57; ++j) EXPECT_EQ(table->ValueAt(j), j * 101 / 57) << j;
  for (int j = 1; j <= 15; ++j) EXPECT_EQ(table->ValueAt(57 + j), 101 + j * 26 / 15) << j;
  EXPECT_EQ(table->PositionFor(101), 57);
}

TEST(SliderPositionsTest, NoTableWithoutARangeOrTwoPositions) {
  EXPECT_FALSE(SliderPositions::Build(5, 5, 5, kPositions));
  EXPECT_FALSE(SliderPositions::Build(0, 127, 64, 1));
}

TEST(SliderPositionsTest, PositionOfAValue) {
  const auto table = SliderPositions::Build(0, 127, 100, kPositions);
  ASSERT_TRUE(table);
  const struct {
    int value;
    int position;
  } cases[] = {{0, 0}, {127, 72}, {200, 72}, {1, 1}, {100, 57}, {101, 57}, {64, 36}};
  for (const auto& c : cases) EXPECT_EQ(table->PositionFor(c.value), c.position) << "value " << c.value;
}

TEST(SliderPositionsTest, WithSeveralPixelsPerValueLeftMovesReachAValueAtTheFirstPixelOfItsRun) {
  // Range 0..3 over 9 positions: 0 0 0 1 1 1 2 2 3.
  const auto table = SliderPositions::Build(0, 3, 1, 9);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->Values(), (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 3}));
  const struct {
    int old;
    int position;
    int value;
  } cases[] = {
      {1, 6, 2},  // right: the value under the knob
      {3, 7, 3},  // left into the middle of 2's run: the entry after the run
      {3, 6, 2},  // left onto the first pixel of 2's run
      {2, 0, 0},  // left to the end
      {2, 7, 2},  // same value
  };
  for (const auto& c : cases)
    EXPECT_EQ(table->ValueAfterMove(c.old, c.position), c.value) << "old " << c.old << " at " << c.position;
}

} // namespace
} // namespace mixerui
