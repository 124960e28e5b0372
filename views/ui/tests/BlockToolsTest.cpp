// The block pane's tools as gestures of the mouse on a shown song window, each checked against
// the song's blocks and selection and its history.
#include "views/ui/tests/BlockPaneTestSupport.h"

namespace views::test {
namespace {

using song::Position;

// Drives each tool by mouse events on the shown pane and compares the result as text from
// Blocks(), where a star marks a selected block. These numbers go to SelectTool through Use(), so
// a test picks its tool before the first gesture. ExpectOneStep() checks the history and then
// undoes the edit and clears the selection, which is why it comes after the checks of the edited
// state and why its expected text carries no stars. Setup edits are dropped from the history
// first, or the step count of 1 would not hold.
constexpr int kArrow = 0, kPencil = 1, kEraser = 2, kScissors = 3, kGlue = 4;

using BlockToolsTest = BlockPaneFixture;

TEST_F(BlockToolsTest, PencilOnEmptySpaceInsertsOneSnappedMeasure) {
  Block(1, 0, 960);
  Use(kPencil);
  Click(At(2, 3840 + 400));  // snaps to 3840
  EXPECT_EQ(Blocks(), "1:0-960 2:3840-7680*") << "everything else deselected first";
  ExpectOneStep(kInsertBlockStep, "1:0-960");
}

TEST_F(BlockToolsTest, PencilOnAnEdgeResizesSnapped) {
  Block(2, 0, 3840);
  Use(kPencil);
  // The press lies one pixel inside the block's end, which takes the edge instead of the body. The
  // release at tick 5000 lies between 4800 and 5760, and the end goes to the nearer 4800.
  Drag(At(2, 3840 - 64), At(2, 3840 + 960 + 200));  // 30 pixels on, snapped to a quarter
  EXPECT_EQ(Blocks(), "2:0-4800*");
  ExpectOneStep(kResizeBlockStep, "2:0-3840");
}

TEST_F(BlockToolsTest, ArrowClicksOnlySelect) {
  const Position a = Block(1, 0, 3840);
  const Position b = Block(2, 0, 3840);
  Use(kArrow);
  Click(At(1, 1920));
  EXPECT_EQ(Blocks(), "1:0-3840* 2:0-3840");
  Click(At(2, 1920), Qt::ControlModifier);
  EXPECT_EQ(Blocks(), "1:0-3840* 2:0-3840*") << "Ctrl adds";
  Click(At(2, 1920));
  EXPECT_EQ(Blocks(), "1:0-3840 2:0-3840*") << "a click on a selected block leaves it alone";
  // SelectBlock adds to the selection, so both blocks are selected when the Ctrl click comes and
  // the click has something to take out.
  doc.SelectBlock(Track(1), a);
  Click(At(1, 1920), Qt::ControlModifier);
  EXPECT_EQ(Blocks(), "1:0-3840 2:0-3840*") << "Ctrl on a selected block removes it";
  EXPECT_TRUE(doc.IsBlockSelected(b));
  EXPECT_EQ(doc.UndoStepCount(), 0u);
}

TEST_F(BlockToolsTest, ADoubleClickOpensThePluginWindowOnMidiAndTheWaveEditorOnAudio) {
  Block(1, 0, 3840);
  Block(2, 0, 3840);
  {
    // The track info is changed under the exclusive lock, and the inner scope gives the lock back
    // before any mouse event is sent.
    const song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
    song::SongTrackInfo info;
    ASSERT_TRUE(doc.GetTrackInfo(Track(2), info));
    info.kind = song::kTrackKindAudio;
    ASSERT_TRUE(doc.SetTrackInfo(Track(2), info, false));
  }
  Use(kArrow);
  QTest::mouseDClick(&Pane(), Qt::LeftButton, {}, At(1, 1920));
  Settle();
  EXPECT_EQ(frame.reopens, 1);
  EXPECT_TRUE(frame.commands.empty());
  QTest::mouseDClick(&Pane(), Qt::LeftButton, {}, At(2, 1920));
  Settle();
  // The count still stands at 1 from the MIDI track, so the audio track went to the wave editor
  // alone.
  EXPECT_EQ(frame.reopens, 1);
  EXPECT_EQ(frame.commands, std::vector<int>{33110}) << "the wave editor";
  EXPECT_EQ(Blocks(), "1:0-3840 2:0-3840*") << "on the block it opens";
  QTest::mouseDClick(&Pane(), Qt::LeftButton, {}, At(3, 1920));
  Settle();
  EXPECT_EQ(frame.reopens, 1) << "no block: nothing";
  EXPECT_EQ(frame.commands.size(), 1u);
}

TEST_F(BlockToolsTest, ArrowBandSelectsWithoutAStep) {
  Block(1, 0, 960);
  Block(2, 3840, 4800);
  Block(3, 3840, 4800);
  Block(4, 0, 960);
  Use(kArrow);
  // The press needs empty space: block 1 ends at 960, well left of tick 1920. The band ends at
  // tick 4320, halfway through the blocks at 3840, so touching a block is enough to select it.
  Drag(At(1, 1920) - QPoint(0, 5), At(3, 3840 + 480));
  EXPECT_EQ(Blocks(), "1:0-960 2:3840-4800* 3:3840-4800* 4:0-960");
  EXPECT_EQ(doc.UndoStepCount(), 0u);
  EXPECT_TRUE(Pane().Feedback().empty()) << "the band is gone";
}

TEST_F(BlockToolsTest, EraserTakesTheClickedBlockOrTheSelection) {
  Block(1, 0, 960);
  Block(2, 0, 960);
  Block(3, 0, 960);
  Use(kEraser);
  Click(At(1, 480));
  EXPECT_EQ(Blocks(), "2:0-960 3:0-960") << "the clicked block alone";
  ExpectOneStep(kDeleteBlockStep, "1:0-960 2:0-960 3:0-960");
  doc.ClearUndoHistory();
  // ExpectOneStep has undone the first deletion, so all three blocks are back. Their positions are
  // looked up again here instead of being kept from before the undo.
  Edit([&] {
    doc.SelectBlock(Track(1), doc.GetTrack(Track(1))->Blocks().GetHeadPosition());
    doc.SelectBlock(Track(2), doc.GetTrack(Track(2))->Blocks().GetHeadPosition());
  });
  doc.ClearUndoHistory();
  Click(At(2, 480));
  EXPECT_EQ(Blocks(), "3:0-960") << "a selected block takes the selection with it";
}

TEST_F(BlockToolsTest, EraserDeletesLinksBeforeTheirTargets) {
  const Position target = Block(1, 0, 960);
  const Position link = LinkBehind(1, target);
  // LinkBehind leaves nothing selected, so target and link are both selected by hand. One click on
  // the target then has to take both, in one step that a single undo reverses.
  doc.SelectBlock(Track(1), target);
  doc.SelectBlock(Track(1), link);
  Use(kEraser);
  Click(At(1, 480));
  EXPECT_EQ(Blocks(), "");
  ExpectOneStep(kDeleteBlockStep, "1:0-960 1:960-1920");
}

TEST_F(BlockToolsTest, ScissorsDivideAtTheSnappedClick) {
  Block(2, 0, 3840);
  Use(kScissors);
  Click(At(2, 1920 + 200));  // 1920 + 3 pixels: the nearest quarter is 1920
  // The first half comes out selected, the second does not.
  EXPECT_EQ(Blocks(), "2:0-1920* 2:1920-3840");
  ExpectOneStep(kDivideBlockStep, "2:0-3840");
}

TEST_F(BlockToolsTest, GlueConnectsABandOfBlocksPerTrack) {
  Block(1, 0, 960);
  Block(1, 1920, 2880);
  Block(1, 3840, 4800);
  Block(2, 960, 1920);
  Block(2, 2880, 3840);
  Use(kGlue);
  // The band runs backwards, from the lower right (4 pixels behind tick 4800 in row 2, where no
  // block lies) to the upper left over the first block of row 1. It touches all five blocks. Each
  // track gets one block from its first start to its last end, gaps included, and both tracks
  // share one undo step.
  Drag(At(2, 4800) + QPoint(4, 5), At(1, 0) + QPoint(1, -5));  // from empty space
  EXPECT_EQ(Blocks(), "1:0-4800* 2:960-3840*");
  ExpectOneStep(kConnectBlockStep, "1:0-960 1:1920-2880 1:3840-4800 2:960-1920 2:2880-3840");
}

TEST_F(BlockToolsTest, GlueClicksGatherTheSelection) {
  Block(3, 0, 960);
  Block(3, 1920, 2880);
  Use(kGlue);
  Click(At(3, 480));
  // The second click joins its block to the one clicked before, and the gap from 960 to 1920
  // becomes part of the result.
  Click(At(3, 2400));
  EXPECT_EQ(Blocks(), "3:0-2880*");
}

TEST_F(BlockToolsTest, PencilInTheBodyDrawsTheShownController) {
  const Position block = Block(1, 0, 7680);
  Edit([&] {
    song::SongTrackInfo info;
    ASSERT_TRUE(doc.GetTrackInfo(Track(1), info));
    info.paramViewMask = 0x100;  // controller 7 shown
    info.paramBytes[0] = 7;
    ASSERT_TRUE(doc.SetTrackInfo(Track(1), info, true));
  });
  doc.ClearUndoHistory();
  Settle();
  frame.curveType = 0;
  frame.interval = 480;
  Use(kPencil);
  const RowSpan band = Band(1);
  // From the row's bottom at 960 to above its top at 2880: a line from 0 held at 127.
  Drag(QPoint(X(960), band.bottom - 1), QPoint(X(2880), band.top - 30));
  std::vector<std::pair<std::int32_t, int>> events;
  const song::CBlock* b = doc.GetBlock(Track(1), block);
  for (Position e = b->Events().GetHeadPosition(); e; e = e->next) {
    const song::SongEventData& d = b->Events().GetAt(e)->Data();
    EXPECT_EQ(d.type, static_cast<std::uint32_t>(MPCNTRL_CHNG));
    EXPECT_EQ(d.data[0], 7);
    events.emplace_back(d.time, d.data[1]);
  }
  // Guards front() and back() below, and shows that the line has points between its ends.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front().first, 960);
  // The press is one pixel above the row's bottom edge, so the value is near 0 but need not be 0.
  EXPECT_LT(events.front().second, 10);
  EXPECT_EQ(events.back(), (std::pair<std::int32_t, int>{2880, 127}));
  EXPECT_EQ(Blocks(), "1:0-7680*") << "the block stays as it was";
  ExpectOneStep("Insert Event", "1:0-7680");
}

TEST_F(BlockToolsTest, RenameByEnterOnlyAndWithoutAStep) {
  const Position block = Block(2, 0, 3840);
  doc.SelectBlock(Track(2), block);
  song::SongBlockInfo before;
  ASSERT_TRUE(doc.GetBlockInfo(Track(2), block, before));
  struct Case {
    const char* name;
    std::function<void(QWidget*)> end;
    bool applied;
  };
  // Enter has to stay last: it changes the name, and each round expects the edit to open with the
  // name read before the loop.
  const Case cases[] = {
      {"Esc", [](QWidget* edit) { QTest::keyClick(edit, Qt::Key_Escape); }, false},
      {"focus", [this](QWidget*) { view->setFocus(); }, false},
      {"Enter", [](QWidget* edit) { QTest::keyClick(edit, Qt::Key_Return); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pane().BeginRename();
    ASSERT_TRUE(Pane().RenameEdit());
    EXPECT_EQ(Pane().RenameEdit()->Text(), before.name);
    // The applied name is exactly "Verse", so typing has to replace the old name and not append to
    // it.
    QTest::keyClicks(Pane().RenameEdit(), "Verse");
    c.end(Pane().RenameEdit());
    Settle();
    EXPECT_FALSE(Pane().RenameEdit());
    song::SongBlockInfo info;
    ASSERT_TRUE(doc.GetBlockInfo(Track(2), block, info));
    EXPECT_EQ(info.name, c.applied ? "Verse" : before.name);
    EXPECT_EQ(doc.UndoStepCount(), 0u);
  }
}

} // namespace
} // namespace views::test
