// The block selection commands.
#include "views/model/CBlockSelector.h"

#include "song/tests/FakeCoreMain.h"
#include "views/model/tests/SongBlocks.h"

#include <set>

namespace views::test {
namespace {

using song::Position;

// Track 1: blocks at 0 and 7680 (red); track 2: at 3840 and 11520; track 3 empty.
class BlockSelectorTest : public ::testing::Test, protected SongBlocks {
 protected:
  BlockSelectorTest() : SongBlocks(doc) {}
  void SetUp() override {
    MakeTracks(doc, 3);
    // The order here gives the indexes that Selected() reports: 0 and 1 on track 1, 2 and 3 on
    // track 2.
    blocks = {AddBlock(1, 0, 960, {}), AddBlock(1, 7680, 8640, {}), AddBlock(2, 3840, 4800, {}),
              AddBlock(2, 11520, 12480, {})};
    Edit([&] {
      song::SongBlockInfo info;
      doc.GetBlockInfo(Track(1), blocks[1], info);
      info.colour = 0x0000FF;
      doc.SetBlockInfo(Track(1), blocks[1], info, true);
    });
    // AddBlock selects what it adds, so the tests would otherwise start with all four blocks
    // selected.
    doc.ClearBlockSelection();
    doc.AttachCore(&core);
  }
  // The core is declared after the document and is destroyed before it, so the document must not
  // keep pointing to it.
  void TearDown() override { doc.AttachCore(nullptr); }
  /// The indexes of the selected blocks.
  std::set<int> Selected() {
    std::set<int> out;
    for (int i = 0; i < static_cast<int>(blocks.size()); ++i)
      if (doc.IsBlockSelected(blocks[i])) out.insert(i);
    return out;
  }

  song::CVelmoDoc doc;
  song::testing::FakeCoreMain core;
  std::vector<Position> blocks;
  CBlockSelector selector{doc};
};

TEST_F(BlockSelectorTest, PositionCommands) {
  core.position.ticks = 3840;
  selector.SelectFromPosition();
  // Block 2 starts exactly at 3840 and counts as from the position. For the same reason track 2
  // adds nothing to the selection before it, as its first block already ends the search there.
  EXPECT_EQ(Selected(), (std::set<int>{1, 2, 3}));
  selector.SelectBeforePosition();
  EXPECT_EQ(Selected(), (std::set<int>{0})) << "per track up to the first at or after it";
}

TEST_F(BlockSelectorTest, InvertAndSameColour) {
  selector.InvertSelection();
  EXPECT_EQ(Selected(), (std::set<int>{0, 1, 2, 3})) << "nothing selected: everything";
  doc.DeselectBlock(blocks[0]);
  selector.InvertSelection();
  EXPECT_EQ(Selected(), (std::set<int>{0}));
  // The selected block 0 sets the colour to look for. Blocks 2 and 3 share its default colour,
  // while the red block 1 stays out until it is the selected one itself.
  selector.SelectSameColour();
  EXPECT_EQ(Selected(), (std::set<int>{0, 2, 3})) << "the default colour";
  doc.ClearBlockSelection();
  doc.SelectBlock(Track(1), blocks[1]);
  selector.SelectSameColour();
  EXPECT_EQ(Selected(), (std::set<int>{1}));
}

TEST_F(BlockSelectorTest, TrackCommands) {
  doc.SelectBlock(Track(2), blocks[2]);
  doc.SetCurrentTrack(Track(1));
  // A null track stands for the current one, and kOnlyTrack drops block 2, which was selected
  // before.
  selector.SelectBlocksOfTrack(nullptr, CBlockSelector::kOnlyTrack);
  EXPECT_EQ(Selected(), (std::set<int>{0, 1})) << "the current track's";
  selector.SelectTrackBlocks(Track(2), true);
  EXPECT_EQ(Selected(), (std::set<int>{0, 1, 2, 3})) << "Ctrl adds when none is selected";
  selector.SelectTrackBlocks(Track(2), true);
  EXPECT_EQ(Selected(), (std::set<int>{0, 1})) << "and removes when one is";
  selector.SelectTrackBlocks(Track(2), false);
  EXPECT_EQ(Selected(), (std::set<int>{2, 3}));
  selector.SelectAll();
  EXPECT_EQ(Selected(), (std::set<int>{0, 1, 2, 3}));
  // Selected() looks only at the four known blocks, so the size of the song's own selection is
  // what would show an extra one.
  EXPECT_EQ(doc.BlockSelection().size(), 4u) << "the master track's block stays out";
}

} // namespace
} // namespace views::test
