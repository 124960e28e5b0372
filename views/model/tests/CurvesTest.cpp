// Controller curves: the shapes' values and the events a curve leaves in a block.
#include "views/model/CurveEvents.h"

#include "views/model/UndoStepScope.h"
#include "views/model/tests/SongBlocks.h"

#include <utility>

namespace views::test {
namespace {

using song::Position;

class CurvesTest : public ::testing::Test, protected SongBlocks {
 protected:
  // The base is constructed before the doc member, so it receives a reference to an object that
  // does not exist yet. It may store the reference but not use it here.
  CurvesTest() : SongBlocks(doc) {}
  // Track 1 is the first after the master track. AddBlock forgets its own undo step, so a step
  // name read later comes from the drawing.
  void SetUp() override {
    MakeTracks(doc, 1);
    block = AddBlock(1, 0, 3840, {});
  }
  /// The curve's events of the block as (time, value) pairs.
  std::vector<std::pair<std::int32_t, std::int32_t>> Draw(const CCurveShape& shape, std::int32_t from,
                                                          std::int32_t to, const TrackDisplay& display,
                                                          std::int32_t interval) {
    // A failed insertion is reported but does not stop the read-back below. That read-back takes
    // in all events of the block, including those left by an earlier call.
    EXPECT_TRUE(RunInUndoStep(doc, kInsertEventStep, false, [&] {
      return InsertCurveEvents(doc, Track(1), block, from, to, shape, display, interval);
    }));
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    const song::CBlock* b = doc.GetBlock(Track(1), block);
    for (Position e = b->Events().GetHeadPosition(); e; e = e->next) {
      const song::SongEventData& d = b->Events().GetAt(e)->Data();
      // A pitch bend value has 14 bits, the low seven in data[0] and the high seven in data[1]:
      // 127 and 127 give 16383. Other events are read as controllers, with the value in data[1].
      out.emplace_back(d.time, d.type == MPPITCH_BEND ? d.data[0] | d.data[1] << 7 : d.data[1]);
    }
    return out;
  }
  static TrackDisplay Controller(std::uint8_t number) {
    TrackDisplay display;
    display.flags = kDisplayController;
    display.bytes[0] = number;
    return display;
  }

  song::CVelmoDoc doc;
  Position block = nullptr;
};

TEST_F(CurvesTest, ALineInStepsOfTheInterval) {
  CLineShape line;
  line.SetEnds(0, 960, 0, 120);
  std::vector<std::pair<std::int32_t, std::int32_t>> expected;
  // 960 ticks in steps of 120 make eight points, each 120 / 8 = 15 higher than the last; the end
  // point is added separately.
  for (int i = 0; i < 8; ++i) expected.emplace_back(i * 120, i * 15);
  expected.emplace_back(960, 120);
  EXPECT_EQ(Draw(line, 0, 960, Controller(7), 120), expected);
  EXPECT_EQ(StepName(), kInsertEventStep);
}

TEST_F(CurvesTest, ValuesAreHeldAtTheirRangesAndEqualOnesWrittenOnce) {
  CLineShape flat;
  // 20000 is above the 14-bit maximum, so it is held at 16383. The point at 480 repeats that value
  // and is left out, while the end point at 960 is written even though it is equal.
  flat.SetEnds(0, 960, 20000, 20000);
  TrackDisplay bend;
  bend.flags = kDisplayPitchBend;
  EXPECT_EQ(Draw(flat, 0, 960, bend, 480),
            (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 16383}, {960, 16383}}));
}

TEST_F(CurvesTest, ACurvePastTheBlockStopsAtItsEndAndReplacesTheOldEvents) {
  CLineShape line;
  line.SetEnds(3000, 5000, 10, 10);
  Draw(line, 0, 3840, Controller(7), 960);                  // events at 0 .. 2880 and 3840
  // The range runs 1160 ticks past the block's end, so the last event must stand at 3840 and not
  // at 5000.
  const auto events = Draw(line, 3000, 5000, Controller(7), 1000);
  EXPECT_EQ(events.back(), (std::pair<std::int32_t, std::int32_t>{3840, 10}));
  for (const auto& [time, value] : events) EXPECT_TRUE(time < 3000 || value == 10) << time;
}

TEST_F(CurvesTest, IntervalZeroStepsEveryTick) {
  CLineShape line;
  line.SetEnds(0, 10, 0, 10);
  // Both ends count, so ticks 0 to 10 give 11 events; the values all differ, so none is dropped as
  // a repeat.
  EXPECT_EQ(Draw(line, 0, 10, Controller(1), 0).size(), 11u);
}

TEST(CurveShapesTest, SineQuadraticRootAndRandom) {
  CSineShape sine;
  sine.SetEnds(0, 960, 10, 50);
  EXPECT_EQ(sine.ValueAt(0), 10);
  // The second value is the peak, not the end: the curve starts at 10, reaches 50 after a quarter
  // of the range and is back at 10 when it ends.
  EXPECT_NEAR(sine.ValueAt(240), 50, 1) << "the amplitude a quarter of the way";
  EXPECT_NEAR(sine.ValueAt(960), 10, 1);
  CPowerShape square(false), root(true);
  square.SetEnds(0, 100, 0, 100);
  root.SetEnds(0, 100, 0, 100);
  // The square of one half is a quarter of the height, 25; the root of one quarter is half of it,
  // 50.
  EXPECT_EQ(square.ValueAt(50), 25);
  EXPECT_EQ(root.ValueAt(25), 50);
  // Static, so that the lambdas can read it without a capture.
  static std::uint32_t seed = 1;
  CRandomShape a([] { return seed; }), b([] { return seed + 1; });
  a.SetEnds(0, 960, 0, 127);
  b.SetEnds(0, 960, 0, 127);
  bool differ = false;
  for (int t = 0; t < 960; t += 10) {
    EXPECT_GE(a.ValueAt(t), 0);
    EXPECT_LE(a.ValueAt(t), 127);
    differ = differ || a.ValueAt(t) != b.ValueAt(t);
  }
  EXPECT_TRUE(differ) << "other seeds, other values";
  EXPECT_FALSE(CreateCurveShape(6));
}

TEST(CurveShapesTest, FreehandFollowsThePoints) {
  CFreehandShape shape;
  // Drawn right to left: the leftmost point is the start.
  for (const auto& [x, y] : {std::pair{100, 0}, std::pair{50, 50}, std::pair{0, 100}}) shape.AddPoint(x, y);
  // The points' x range 0 to 100 is stretched over 0 to 1000 ticks, and y counts downwards: the
  // point at y 100 gives value 0, the one at y 0 gives 100.
  shape.SetEnds(0, 1000, 0, 100);
  EXPECT_EQ(shape.ValueAt(0), 0);
  EXPECT_EQ(shape.ValueAt(500), 50);
  // Values are held, not interpolated: tick 999 still has the middle point's 50, and the last
  // point takes over at 1000.
  EXPECT_EQ(shape.ValueAt(999), 50);
  EXPECT_EQ(shape.ValueAt(1000), 100);
}

} // namespace
} // namespace views::test
