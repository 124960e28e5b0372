#include "views/model/TimeGrid.h"

#include "song/CVelmoDoc.h"
#include "song/tests/SongTestSupport.h"

#include <gtest/gtest.h>

namespace views {
namespace {

TEST(TimeGrid, StepsInFourFour) {
  struct Case {
    std::uint16_t code;
    std::uint32_t step;
  };
  // 4/4 with 960 ticks per quarter: plain 0-6, dotted 7-13, triplets 14-20, then tuplets.
  const Case cases[] = {
      {0, 3840}, {1, 1920}, {2, 960}, {3, 480}, {4, 240}, {5, 120}, {6, 60},
      {7, 5760}, {9, 1440}, {13, 90},
      {14, 2560}, {16, 640}, {20, 40},
      {23, 960},   // 4:4 of quarters: four per quarter's worth, no change
      {30, 768},   // quintuplet quarters: 4 x 960 / 5
      {104, 32},   // 8:15 of sixty-fourths: 8 x 60 / 15
      {0x8000 | 3, 480},  // the step ignores the off bit; snapping does not
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(GridStepTicks(c.code, 2, 960), c.step);
  }
  // 6/8: the beat is an eighth of 480 ticks, so a quarter is still 960.
  EXPECT_EQ(GridStepTicks(2, 3, 480), 960u);
  EXPECT_EQ(GridStepTicks(6, 3, 480), 60u);
  // A zero beat gives no step.
  EXPECT_EQ(GridStepTicks(3, 2, 0), 0u);
}

class SnapTest : public ::testing::Test {
 protected:
  // Measure 1 in 4/4 (0-3840), from measure 2 on 3/4 (3840, 6720, ...).
  void SetUp() override {
    song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Exclusive);
    auto meter = song::test::EventBuilder::Meter(3840, 3, 2);
    ASSERT_TRUE(m_doc.BeginUndo("Meter"));
    ASSERT_TRUE(m_doc.InsertEvent(m_doc.GetFirstTrackPosition(),
                                  m_doc.GetTrack(m_doc.GetFirstTrackPosition())->Blocks().GetHeadPosition(),
                                  meter.Record(), false, 0));
    m_doc.EndUndo(true);
    ASSERT_TRUE(m_doc.RebuildMeterMap());
  }
  song::CVelmoDoc m_doc;
};

TEST_F(SnapTest, RoundsToTheNearestPointOfItsMeasure) {
  constexpr std::uint16_t kHalf = 1;
  struct Case {
    const char* what;
    std::uint16_t code;
    std::int32_t tick;
    std::int32_t snapped;
  };
  const Case cases[] = {
      {"just before a half goes up", kHalf, 1919, 1920},
      {"an exact half rounds down", kHalf, 960, 0},
      {"just past a half goes up", kHalf, 961, 1920},
      {"3/4: the second point is 5760", kHalf, 5000, 5760},
      {"3/4: the grid restarts at the next measure, 6720 not 7680", kHalf, 6720 + 900, 6720},
      {"3/4: within half a step of the measure's last point snaps to it", kHalf, 6500, 5760},
      {"3/4: the measure's last tick is less than half a step past it", kHalf, 6720 - 1, 5760},
      {"a triplet grid does not drift over the measure line", 16, 6720 + 650, 6720 + 640},
      {"grid off returns the tick", 0x8000 | kHalf, 1919, 1919},
      {"grid off whatever the low bits", 0xFFFF, 77, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SnapToGrid(m_doc, c.code, c.tick), c.snapped);
  }
  EXPECT_EQ(GetGridTicks(m_doc, kHalf, 4000), 1920u);
}

} // namespace
} // namespace views
