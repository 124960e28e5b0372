// Dragging blocks inside the block pane with the arrow: the drag is delivered to the pane as
// the drag events Qt would send, with the keys held at the drop.
#include "views/model/BlockDrop.h"
#include "song/tests/SongTestSupport.h"
#include "views/ui/tests/BlockPaneTestSupport.h"

#include <QDragEnterEvent>
#include <QDropEvent>

namespace views::test {
namespace {

using song::Position;

class BlockDragTest : public BlockPaneFixture {
 protected:
  /// Drops the dragged data at `to` with `keys` held; the action the pane answered.
  void DropAt(QPoint to, Qt::KeyboardModifiers keys, bool refuse = false) {
    // This just installs the runner; the drop happens later, when the pane starts a drag and calls
    // it. DropAt must therefore come before Drag, and the lambda takes its values by copy because
    // it outlives this call.
    Pane().SetDragRunner([this, to, keys, refuse](QWidget* source, std::unique_ptr<QMimeData> data) {
      EXPECT_EQ(source, &Pane());
      const Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
      // The events hold a bare pointer to the data, which the runner owns until it returns.
      QDragEnterEvent enter(to, allowed, data.get(), Qt::LeftButton, keys);
      QCoreApplication::sendEvent(&Pane(), &enter);
      // Qt sends no move or drop to a widget that refused the enter event, so the runner ends here
      // too.
      if (!enter.isAccepted()) return Qt::IgnoreAction;
      QDragMoveEvent move(to + QPoint(0, 1), allowed, data.get(), Qt::LeftButton, keys);
      QCoreApplication::sendEvent(&Pane(), &move);
      EXPECT_FALSE(Pane().Feedback().empty()) << "the blocks' outlines follow the drag";
      if (refuse) {
        // A refused drag leaves the pane without a drop, and the pane is told that no action was
        // taken.
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(&Pane(), &leave);
        return Qt::IgnoreAction;
      }
      QDropEvent drop(to + QPoint(0, 1), allowed, data.get(), Qt::LeftButton, keys);
      QCoreApplication::sendEvent(&Pane(), &drop);
      return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    });
  }
  std::string Name(int track, Position block) {
    song::SongBlockInfo info;
    doc.GetBlockInfo(Track(track), block, info);
    return info.name;
  }
};

TEST_F(BlockDragTest, KeysChooseTheEdit) {
  struct Case {
    Qt::KeyboardModifiers keys;
    const char* step;
    const char* after;
  };
  // Block 1:0-3840 grabbed a quarter in, dropped on track 3 at 7680 + a quarter.
  const Case cases[] = {
      {{}, kMoveBlockStep, "3:7680-11520*"},
      {Qt::ShiftModifier, kMoveBlockStep, "3:0-3840*"},
      {Qt::ControlModifier, kCopyStep, "1:0-3840* 3:7680-11520"},
      {Qt::AltModifier, kLinkBlockStep, "1:0-3840* 3:7680-11520"},
  };
  // The grab point stays under the mouse: grabbed at 960 and dropped at 8640, the block starts at
  // 8640 - 960 = 7680. With Shift it changes track but keeps its time, so it starts at 0 again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // Fresh tracks for each case, since the expected text lists the blocks of the whole song.
    MakeTracks(doc, kTracks);
    Settle();
    const Position block = Block(1, 0, 3840);
    Use(0);
    DropAt(At(3, 7680 + 960), c.keys);
    Drag(At(1, 960), At(3, 7680 + 960), c.keys);
    EXPECT_EQ(Blocks(), c.after);
    if (c.keys == Qt::AltModifier) {
      // The link is the sole block on track 3, so it is the head of the list. Its name is the
      // source's with a star in front.
      const Position link = doc.GetTrack(Track(3))->Blocks().GetHeadPosition();
      EXPECT_EQ(Name(3, link), "*" + Name(1, block));
    }
    ExpectOneStep(c.step, "1:0-3840");
  }
}

TEST_F(BlockDragTest, ALinkOfALinkPointsAtTheTarget) {
  const Position target = Block(1, 0, 960);
  LinkBehind(1, target);
  Use(0);
  DropAt(At(2, 3840 + 480), Qt::AltModifier);
  // Grabbed 480 into the link and dropped at 4320, the new link starts at 3840.
  Drag(At(1, 960 + 480), At(2, 3840 + 480), Qt::AltModifier);  // the link at 960
  const Position made = doc.GetTrack(Track(2))->Blocks().GetHeadPosition();
  song::SongBlockInfo info;
  ASSERT_TRUE(doc.GetBlockInfo(Track(2), made, info));
  EXPECT_EQ(info.kind, song::kBlockKindLink);
  // The new link refers to the real block and not to the link it was dragged from, so links do not
  // chain; the name still gains a second star.
  EXPECT_EQ(info.linkBlock, target);
  EXPECT_EQ(info.name.substr(0, 2), "**");
  EXPECT_EQ(StepName(), kLinkBlockStep);
}

TEST_F(BlockDragTest, CtrlAltMergesIntoTheBlockUnderTheDrop) {
  Position source = nullptr;
  Position into = nullptr;
  Edit([&] {
    // The source holds one note at 100 and the block on track 3 is empty, so an event count of 1
    // after the drop proves the merge.
    source = InsertBlock(1, 0, 960, 0xCDCDCD);
    song::test::EventBuilder note = song::test::EventBuilder::Note(100, 60, 50);
    ASSERT_TRUE(doc.InsertEvent(Track(1), source, note.Record(), false, 0));
    into = InsertBlock(3, 0, 7680, 0xCDCDCD);
  });
  doc.ClearUndoHistory();
  Settle();
  Use(0);
  DropAt(At(3, 3840 + 480), Qt::ControlModifier | Qt::AltModifier);
  Drag(At(1, 480), At(3, 3840 + 480), Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(doc.GetEventCount(Track(3), into), 1u);
  song::SongEventData event;
  doc.GetEventData(Track(3), into, doc.GetBlock(Track(3), into)->Events().GetHeadPosition(), event, false);
  // The drop at 4320 less the grab offset of 480 puts the source's start at 3840, and the note
  // keeps its 100 ticks from there.
  EXPECT_EQ(event.time, 3840 + 100) << "at the drop's start";
  ExpectOneStep(kMergeBlockStep, "1:0-960 3:0-7680");
}

TEST_F(BlockDragTest, ARefusedDropFallsBackToTheClick) {
  Block(1, 0, 960);
  Block(2, 0, 960);
  // With both blocks selected first, the result tells a click, which leaves the pressed block
  // alone selected, from a gesture that was simply dropped.
  Edit([&] {
    doc.SelectBlock(Track(1), doc.GetTrack(Track(1))->Blocks().GetHeadPosition());
    doc.SelectBlock(Track(2), doc.GetTrack(Track(2))->Blocks().GetHeadPosition());
  });
  doc.ClearUndoHistory();
  Use(0);
  DropAt(At(3, 3840), {}, true);
  Drag(At(1, 480), At(3, 3840));
  EXPECT_EQ(Blocks(), "1:0-960* 2:0-960") << "the click's selection";
  EXPECT_EQ(doc.UndoStepCount(), 0u);
}

TEST_F(BlockDragTest, EscDecidesAgainstTheDrag) {
  Block(1, 0, 960);
  Use(0);
  bool dragged = false;
  Pane().SetDragRunner([&](QWidget*, std::unique_ptr<QMimeData>) {
    dragged = true;
    return Qt::IgnoreAction;
  });
  // The gesture is sent event by event because Esc has to fall between the press and the longer
  // move. The runner merely notes whether a drag began.
  QTest::mousePress(&Pane(), Qt::LeftButton, {}, At(1, 480));
  QTest::mouseMove(&Pane(), At(1, 500));
  QTest::keyClick(&Pane(), Qt::Key_Escape);
  QTest::mouseMove(&Pane(), At(1, 900));
  QTest::mouseRelease(&Pane(), Qt::LeftButton, {}, At(1, 900));
  EXPECT_FALSE(dragged);
  EXPECT_EQ(Blocks(), "1:0-960*");
}

} // namespace
} // namespace views::test
