// Repeating the blocks of a time range.
#include "views/model/BlockRepeat.h"

#include "views/model/tests/SongBlocks.h"

namespace views::test {
namespace {

using song::test::EventBuilder;

class BlockRepeatTest : public ::testing::Test, protected SongBlocks {
 protected:
  BlockRepeatTest() : SongBlocks(doc) {}
  void SetUp() override { MakeTracks(doc, 2); }

  song::CVelmoDoc doc;
};

TEST_F(BlockRepeatTest, CopiesOnePeriodApartWithTheirEvents) {
  AddBlock(1, 0, 3840, {EventBuilder::Note(10, 60, 100), EventBuilder::Note(500, 62, 100)});
  AddBlock(2, 7680, 8640, {});  // starts at To
  doc.ClearBlockSelection();
  // The period is to - from = 7680, and copies start at insert plus whole periods: 7680, 15360 and
  // 23040 for three copies. The range excludes its end, so the block that starts at 7680 is not
  // repeated.
  const RepeatRange range{0, 7680, 7680, 3};
  EXPECT_EQ(RepeatBlocks(doc, "Repeat", range), RepeatResult::kDone);
  EXPECT_EQ(Blocks(), "1:0-3840/2 1:7680-11520/2 1:15360-19200/2 1:23040-26880/2 2:7680-8640/0");
  EXPECT_EQ(StepName(), "Repeat");
  EXPECT_EQ(doc.UndoStepCount(), 1u);
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(Blocks(), "1:0-3840/2 2:7680-8640/0");
}

TEST_F(BlockRepeatTest, NothingInTheRangeLeavesTheSongAsItWas) {
  AddBlock(1, 0, 3840, {});   // ends at From
  AddBlock(2, 7680, 8640, {});
  const std::string before = Blocks();
  struct Case {
    bool selected;
    std::uint32_t message;
  };
  // The selected case has to come first: AddBlock left both blocks selected, and nothing selects
  // them again once the second case has cleared them. The message differs so that the user learns
  // whether the selection narrowed the search.
  for (const Case c : {Case{true, kStrNoSelectedBlockInRange}, Case{false, kStrNoBlockInRange}}) {
    if (!c.selected) doc.ClearBlockSelection();
    const RepeatResult result = RepeatBlocks(doc, "Repeat", {3840, 7680, 7680, 2});
    EXPECT_EQ(result, RepeatResult::kNothingFound);
    EXPECT_EQ(RepeatMessage(result, c.selected), c.message);
    EXPECT_EQ(Blocks(), before);
    EXPECT_EQ(doc.UndoStepCount(), 0u);
  }
}

TEST_F(BlockRepeatTest, OnlySelectedBlocksRepeatWhenThereAre) {
  AddBlock(1, 0, 960, {});
  AddBlock(2, 0, 960, {});
  doc.DeselectBlock(FirstBlock(2));
  EXPECT_EQ(RepeatBlocks(doc, "Repeat", {0, 3840, 3840, 1}), RepeatResult::kDone);
  EXPECT_EQ(Blocks(), "1:0-960/0 1:3840-4800/0 2:0-960/0");
}

// In an empty song the range runs from the given position, 8645, to the next measure at 11520.
// With blocks it spans the earliest start to the latest end, here both from track 2's block, and
// the position no longer counts. Copies are proposed right at the range's end.
TEST_F(BlockRepeatTest, Proposals) {
  // Measure 3, beat 2: to the next measure.
  RepeatRange range = ProposeRepeatRange(doc, 2 * 3840 + 960 + 5);
  EXPECT_EQ(range.from, 2 * 3840 + 965);
  EXPECT_EQ(range.to, 3 * 3840);
  EXPECT_EQ(range.insert, 3 * 3840);
  AddBlock(1, 960, 1920, {});
  AddBlock(2, 480, 5000, {});
  range = ProposeRepeatRange(doc, 0);
  EXPECT_EQ(range.from, 480);
  EXPECT_EQ(range.to, 5000);
  EXPECT_EQ(range.insert, 5000);
}

} // namespace
} // namespace views::test
