// Inserting and deleting measures: the master track's events and every track's blocks.
#include "views/model/MeasureEdits.h"

#include "song/EventKinds.h"
#include "views/model/tests/SongBlocks.h"

namespace views::test {
namespace {

using song::Position;
using song::test::EventBuilder;

class MeasureEditsTest : public ::testing::Test, protected SongBlocks {
 protected:
  MeasureEditsTest() : SongBlocks(doc) {}
  void SetUp() override { MakeTracks(doc, 2); }
  /// The master track's meter and tempo events as "time:M4/2" and "time:T".
  std::string MasterMaps() {
    std::string out;
    const Position track = doc.GetFirstTrackPosition();
    const song::CBlock* master = doc.GetMasterBlock();
    for (Position e = master->Events().GetHeadPosition(); e; e = e->next) {
      const song::SongEventData& d = master->Events().GetAt(e)->Data();
      std::string item = std::to_string(d.time) + ":";
      // The second number is the note value as a power of two, so M4/2 is 4/4 and M3/2 is 3/4.
      if (song::IsMeterEvent(d)) item += "M" + std::to_string(d.longData[1]) + "/" + std::to_string(d.longData[2]);
      else if (song::IsTempoEvent(d)) item += "T";
      else item += "E";
      out += (out.empty() ? "" : " ") + item;
    }
    (void)track;
    return out;
  }
  // Goes into the master track's first block. Edit clears the undo history afterwards, so that the
  // step counts in the tests cover the measure edit alone.
  void AddMaster(EventBuilder e) {
    Edit([&] {
      const Position track = doc.GetFirstTrackPosition();
      ASSERT_TRUE(doc.InsertEvent(track, doc.GetTrack(track)->Blocks().GetHeadPosition(), e.Record(), false, 0));
    });
  }
  std::size_t Steps() { return doc.UndoStepCount(); }

  song::CVelmoDoc doc;
};

// Measure 5 starts at 15360 and two 3/4 measures take 2 x 2880 = 5760 ticks. The old meter moves
// to 21120 and the tempo from 19200 to 24960. The block across the insertion point is divided
// there, one note in each part, and the block on track 2 moves as a whole.
TEST_F(MeasureEditsTest, InsertingTwoThreeFourMeasuresAtMeasureFive) {
  AddMaster(EventBuilder::Meter(4 * 3840, 4, 2));
  AddMaster(EventBuilder::Tempo(5 * 3840, 400000));
  AddBlock(1, 0, 8 * 3840, {EventBuilder::Note(0, 60, 10), EventBuilder::Note(5 * 3840, 62, 10)});
  AddBlock(2, 5 * 3840, 6 * 3840, {});
  const std::string before = Blocks();
  ASSERT_EQ(MasterMaps(), "0:M4/2 0:T 15360:M4/2 19200:T");
  ASSERT_TRUE(InsertMeasures(doc, 5, 2, 3, 2));
  EXPECT_EQ(MasterMaps(), "0:M4/2 0:T 15360:M3/2 21120:M4/2 24960:T");
  EXPECT_EQ(Blocks(), "1:0-15360/1 1:21120-36480/1 2:24960-28800/0");
  EXPECT_EQ(StepName(), kInsertMeasureStep);
  EXPECT_EQ(Steps(), 1u);
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(Blocks(), before);
  EXPECT_EQ(MasterMaps(), "0:M4/2 0:T 15360:M4/2 19200:T");
}

TEST_F(MeasureEditsTest, InsertingAtMeasureOneKeepsTheTempoAndRepeatsTheOldMeter) {
  ASSERT_TRUE(InsertMeasures(doc, 1, 1, 3, 2));
  // The new meter replaces the one at 0, so the old one must be written again behind the inserted
  // measure, at 2880, for the rest of the song to keep it. The tempo stays at 0, or the song would
  // start without one.
  EXPECT_EQ(MasterMaps(), "0:M3/2 0:T 2880:M4/2");
}

TEST_F(MeasureEditsTest, LinkBlocksAreNeitherDividedNorMoved) {
  // The link runs across the insertion point at 15360, where an ordinary block would be divided.
  AddLink(2, 3 * 3840, 5 * 3840, 1, AddBlock(1, 0, 960, {}));
  ASSERT_TRUE(InsertMeasures(doc, 5, 1, 4, 2));
  EXPECT_EQ(Blocks(), "1:0-960/0 2:11520-19200/0L");
}

// The end measure is not included: ticks 7680 to 15360 go, and what follows moves 7680 earlier.
// The tempo at 11520 vanishes and the one at 23040 lands on 15360.
TEST_F(MeasureEditsTest, DeletingMeasuresThreeToFive) {
  AddMaster(EventBuilder::Tempo(3 * 3840, 400000));
  AddMaster(EventBuilder::Tempo(6 * 3840, 300000));
  AddBlock(1, 0, 2 * 3840, {});                 // ends at 3:1:0: stays
  // Starts inside the deleted range, so its first 3840 ticks are cut off. The rest closes up to
  // 7680-23040, and the note at song tick 23040 survives.
  AddBlock(1, 3 * 3840, 8 * 3840, {EventBuilder::Note(3 * 3840, 60, 10)});
  AddBlock(2, 2 * 3840, 3 * 3840, {});          // inside: goes
  // The link begins inside the range and goes entirely, although it ends behind it at 19200. Its
  // target moves to 15360.
  AddLink(2, 3 * 3840, 5 * 3840, 2, AddBlock(2, 6 * 3840, 7 * 3840, {}));
  const std::string before = Blocks();
  ASSERT_TRUE(DeleteMeasures(doc, 3, 5));
  EXPECT_EQ(MasterMaps(), "0:M4/2 0:T 15360:T");
  EXPECT_EQ(Blocks(), "1:0-7680/0 1:7680-23040/1 2:15360-19200/0");
  EXPECT_EQ(StepName(), kDeleteMeasureStep);
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(Blocks(), before);
  // An empty range is refused and must leave the blocks as they were.
  EXPECT_FALSE(DeleteMeasures(doc, 5, 5)) << "From must lie before To";
  EXPECT_EQ(Blocks(), before);
}

TEST(MeasureLengthTest, BeatsTimesTheNoteValue) {
  EXPECT_EQ(MeasureLength(4, 2), 3840);
  EXPECT_EQ(MeasureLength(3, 2), 2880);
  // 6/8: six eighths of 480 ticks.
  EXPECT_EQ(MeasureLength(6, 3), 2880);
  EXPECT_EQ(MeasureLength(1, 0), 3840);
}

} // namespace
} // namespace views::test
