// The block pane's edits: hits, click selection, delete, divide and connect.
#include "views/model/BlockEdits.h"

#include "views/model/UndoStepScope.h"
#include "views/model/tests/SongBlocks.h"

namespace views::test {
namespace {

using song::Position;
using song::test::EventBuilder;

// AddBlock leaves the new block selected. The tests build on that, and call ClearBlockSelection or
// DeselectBlock where a block has to start out unselected.
class BlockEditsTest : public ::testing::Test, protected SongBlocks {
 protected:
  // The base is constructed before the member doc, so at this point it can only bind to the
  // document and must not call it.
  BlockEditsTest() : SongBlocks(doc) {}
  void SetUp() override { MakeTracks(doc, 3); }
  /// Runs `edit` as the step "Edit"; the names of the steps afterwards.
  bool Run(const std::function<bool()>& edit) { return RunInUndoStep(doc, "Edit", false, edit); }

  song::CVelmoDoc doc;
};

TEST_F(BlockEditsTest, HitZonesAndSelection) {
  const Position block = AddBlock(1, 3840, 7680, {});
  doc.ClearBlockSelection();
  struct Case {
    std::int32_t tick;
    std::uint32_t zone;
  };
  // Edges within 384 ticks (6 pixels at 64 ticks a pixel).
  const Case cases[] = {{3840, kZoneLeftEdge}, {3840 + 383, kZoneLeftEdge}, {3840 + 384, kZoneBody},
                        {7680 - 384, kZoneBody}, {7680 - 383, kZoneRightEdge}, {7680, kZoneRightEdge}};
  // The right edge mirrors the left: 7680 - 7297 = 383 is still inside the 384 ticks, 384 is not.
  // The end tick itself counts as a hit, one tick later misses. Clearing the selection first makes
  // every hit the one that selects the block, which is what adds kZoneJustSelected.
  for (const Case& c : cases) {
    doc.ClearBlockSelection();
    const auto hit = HitTestBlocks(doc, Track(1), c.tick, 384, false);
    ASSERT_TRUE(hit) << c.tick;
    EXPECT_EQ(hit->block, block);
    EXPECT_EQ(hit->zone, c.zone | kZoneJustSelected) << c.tick;
    EXPECT_TRUE(doc.IsBlockSelected(block));
    // A second hit finds it selected.
    EXPECT_EQ(HitTestBlocks(doc, Track(1), c.tick, 384, false)->zone, c.zone);
  }
  EXPECT_FALSE(HitTestBlocks(doc, Track(1), 7681, 384, false)) << "past its end";
  EXPECT_TRUE(doc.IsBlockSelected(block)) << "a miss leaves the selection";
}

// Tick 2500 lies in both 0-3840 and 1920-5760, so only the selection decides which block is hit.
TEST_F(BlockEditsTest, AnEarlierSelectedBlockWinsTheOverlap) {
  const Position earlier = AddBlock(1, 0, 3840, {});
  const Position later = AddBlock(1, 1920, 5760, {});
  doc.DeselectBlock(later);
  EXPECT_EQ(HitTestBlocks(doc, Track(1), 2500, 384, false)->block, earlier);
  doc.ClearBlockSelection();
  EXPECT_EQ(HitTestBlocks(doc, Track(1), 2500, 384, false)->block, later) << "the last one when none is selected";
  const Position other = AddBlock(2, 0, 960, {});
  doc.ClearBlockSelection();
  doc.SelectBlock(Track(2), other);
  // Tick 100 lies in the earlier block alone; the last argument makes the hit add to the selection
  // instead of replacing it.
  HitTestBlocks(doc, Track(1), 100, 384, true);
  EXPECT_TRUE(doc.IsBlockSelected(other)) << "an added hit keeps the selection";
  EXPECT_TRUE(doc.IsBlockSelected(earlier));
}

TEST_F(BlockEditsTest, ClickSelectionReplacesOrRemoves) {
  const Position a = AddBlock(1, 0, 960, {});
  const Position b = AddBlock(2, 0, 960, {});
  // Both blocks are selected here, so a plain click has to drop b as well as keep a.
  SelectClickedBlock(doc, {Track(1), a}, false);
  EXPECT_TRUE(doc.IsBlockSelected(a));
  EXPECT_FALSE(doc.IsBlockSelected(b));
  doc.SelectBlock(Track(2), b);
  SelectClickedBlock(doc, {Track(2), b}, true);
  EXPECT_TRUE(doc.IsBlockSelected(a));
  EXPECT_FALSE(doc.IsBlockSelected(b));
}

// The target stands on track 1 and its link on track 2, so deleting in track order would reach the
// target before the link. The unselected block on track 3 shows that only the selection goes. One
// undo brings back both, the link still as a link.
TEST_F(BlockEditsTest, DeleteTakesLinksFirst) {
  const Position target = AddBlock(1, 0, 960, {EventBuilder::Note(0, 60, 10)});
  doc.SelectBlock(Track(2), AddLink(2, 3840, 4800, 1, target));
  AddBlock(3, 0, 960, {});
  doc.DeselectBlock(LastBlock(3));
  EXPECT_TRUE(Run([&] { return DeleteSelectedBlocks(doc); }));
  EXPECT_EQ(Blocks(), "3:0-960/0");
  EXPECT_TRUE(doc.Undo());
  EXPECT_EQ(Blocks(), "1:0-960/1 2:3840-4800/1L 3:0-960/0");
}

TEST_F(BlockEditsTest, DivideCutsTheSelectedBlocksThatReachTheTick) {
  AddBlock(1, 0, 3840, {EventBuilder::Note(0, 60, 10), EventBuilder::Note(2000, 60, 10)});
  AddBlock(2, 0, 960, {});
  AddBlock(3, 0, 3840, {});
  doc.DeselectBlock(FirstBlock(3));
  EXPECT_TRUE(Run([&] { return DivideSelectedBlocks(doc, 1920); }));
  // Track 1's note at 2000 goes to the second piece, so each piece has one event. Track 2's block
  // ends at 960, before the cut, and track 3's is not selected; both stay whole.
  EXPECT_EQ(Blocks(), "1:0-1920/1 1:1920-3840/1 2:0-960/0 3:0-3840/0");
}

TEST_F(BlockEditsTest, ConnectAppendsPerTrackToTheEarliest) {
  AddBlock(1, 0, 960, {EventBuilder::Note(0, 60, 10)}, "A");
  AddBlock(1, 1920, 2880, {EventBuilder::Note(0, 62, 10)}, "B");
  AddBlock(1, 3840, 4800, {EventBuilder::Note(0, 64, 10)}, "C");
  AddBlock(2, 960, 1920, {EventBuilder::Note(0, 60, 10)});
  AddBlock(2, 2880, 3840, {EventBuilder::Note(10, 60, 10)});
  EXPECT_TRUE(Run([&] { return ConnectSelectedBlocks(doc); }));
  // Each track's blocks merge into its earliest one, which grows to the last one's end. Event
  // times count from their block's start, so they shift by the distance between the two starts:
  // C's note becomes 3840 - 0 + 0 = 3840.
  EXPECT_EQ(Blocks(), "1:0-4800/3 2:960-3840/2");
  song::SongEventData last;
  const song::CBlock* a = doc.GetBlock(Track(1), FirstBlock(1));
  doc.GetEventData(Track(1), FirstBlock(1), a->Events().GetTailPosition(), last, false);
  EXPECT_EQ(last.time, 3840) << "C's note at C's start";
}

TEST_F(BlockEditsTest, InsertedBlockIsSelected) {
  // The new position is also the step's result, as a null one converts to false. EXPECT is used
  // because ASSERT cannot return from a lambda that has a value to return.
  const Position block = [&] {
    Position b = nullptr;
    EXPECT_TRUE(Run([&] { return (b = InsertSelectedBlock(doc, Track(2), 1920, kOneMeasureTicks)); }));
    return b;
  }();
  EXPECT_EQ(Blocks(), "2:1920-5760/0");
  EXPECT_TRUE(doc.IsBlockSelected(block));
}

} // namespace
} // namespace views::test
