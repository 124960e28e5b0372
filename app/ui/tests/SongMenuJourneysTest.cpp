// The song window's menu items and drops as a user meets them in the frame: Insert Measure...
// and Delete Measure... through their dialog, each one step that Undo takes back; wave files
// dropped on the window become audio blocks on the track under the mouse at the grid's tick;
// Background Color... repaints the blocks' pane in the colour chosen; Refresh Wave Display draws them
// afresh.
#include "audiofiles/WaveFormat.h"
#include "audiofiles/tests/AudioTestSupport.h"
#include "song/CBlock.h"
#include "song/CTrack.h"
#include "views/ui/CInsertMeasureDlg.h"
#include "views/ui/CTrkBlkPane.h"

#include "app/ui/tests/MenuItems.h"
#include "app/ui/tests/ShownFrame.h"
#include "app/ui/tests/TestApp.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <filesystem>

namespace app {
namespace {

using test::kMeasure;
using testing::ChooseMenuItem;

// Each test builds a whole frame over a prepared song and drives it from outside: it picks a menu
// entry by command number or sends Qt drop events, then reads the result back from the document or
// the pane. Dialogs are modal, so the answer is queued with AnswerNextDialog before the command
// that opens the dialog is chosen. Block positions are compared in ticks, 960 to a quarter note.
// The fixture holds the frame, BlockStarts reads the song under its lock, and DropFiles plays the
// desktop's part in a drag.
constexpr std::uint16_t kInsertMeasure = 32805;
constexpr std::uint16_t kDeleteMeasure = 32806;
constexpr std::uint16_t kBackgroundColour = 33117;
constexpr std::uint16_t kRefreshWaveDisplay = 33460;
constexpr std::int32_t kThreeFourMeasure = 3 * 960;

/// The starts of the blocks of track `index`.
std::vector<std::int32_t> BlockStarts(song::CVelmoDoc& doc, std::int32_t index) {
  // The shared hold lasts until the function returns, so the list is walked under the lock and the
  // caller gets plain numbers that need no lock.
  const song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
  std::vector<std::int32_t> starts;
  // The track is used without a null test, so `index` must name a track the song has.
  const song::CTrack* track = doc.Tracks().GetAt(doc.FindTrackPosition(index));
  // GetNext returns the block at `b` and moves `b` on to the next one, which is why the loop has
  // no step of its own. A track without blocks gives an empty vector.
  for (song::Position b = track->Blocks().GetHeadPosition(); b;) starts.push_back(track->Blocks().GetNext(b)->Info().start);
  return starts;
}

class SongMenuJourney : public ::testing::Test {
 protected:
  void SetUp() override { testing::App(); }
  song::CVelmoDoc& Doc() { return *shown.velmo.CurrentDocument(); }
  bool Choose(std::uint16_t command) { return ChooseMenuItem(shown.frame->menuBar(), command); }
  // The menu text carries its shortcut after a tab, and the first section cuts that off. The
  // ampersand of the mnemonic stays, so expected texts begin with "&Undo".
  QString UndoText() { return testing::MenuBarItem(shown.frame->menuBar(), kUndoCommand)->text().section('\t', 0, 0); }

  // GoogleTest builds a new fixture object for each test, so every test starts from a fresh frame
  // and song and may change them freely.
  test::ShownFrame shown;
};

TEST_F(SongMenuJourney, InsertMeasureInsertsTwoMeasuresOfThreeFourAndUndoRemovesThem) {
  // The block lies in measures 3 and 4; two measures of 3/4 go in before measure 2.
  bool answered = false;
  // Queued before the command is chosen, because Choose does not come back until the modal dialog
  // has closed. With no second argument the dialog is accepted once the callback has run.
  test::AnswerNextDialog<views::CInsertMeasureDlg>([&](views::CInsertMeasureDlg& dialog) {
    answered = true;
    EXPECT_EQ(dialog.windowTitle(), "Insert Measure");
    dialog.From()->setValue(2);
    dialog.Count()->setValue(2);
    dialog.Beats()->setValue(3);
    // Entry 2 of the list is the quarter note, as the ticks expected below show: 3 beats of 960
    // make 2880 a measure.
    dialog.Denominator()->setCurrentIndex(2);
  });
  ASSERT_TRUE(Choose(kInsertMeasure));
  ASSERT_TRUE(answered) << "the measure dialog opened";

  // The block started at 2 * 3840 = 7680 and is pushed back by 2 * 2880 = 5760, to 13440.
  EXPECT_EQ(BlockStarts(Doc(), 1), (std::vector<std::int32_t>{2 * kMeasure + 2 * kThreeFourMeasure}));
  // Measure 1 keeps its 3840 ticks, so measure 3 starts at 3840 + 2880 = 6720 and measure 4 at
  // 9600. Checking both shows that each inserted measure has the new length.
  EXPECT_EQ(Doc().MeasureToTick({3, 1, 0}), kMeasure + kThreeFourMeasure) << "measure 2 is of three quarters";
  EXPECT_EQ(Doc().MeasureToTick({4, 1, 0}), kMeasure + 2 * kThreeFourMeasure);
  EXPECT_EQ(UndoText(), "&Undo Insert Measure");

  ASSERT_TRUE(Choose(kUndoCommand));
  EXPECT_EQ(BlockStarts(Doc(), 1), (std::vector<std::int32_t>{2 * kMeasure}));
  // Undo has to restore the meter as well as the block: measure 4 is back at 3 * 3840 = 11520.
  EXPECT_EQ(Doc().MeasureToTick({4, 1, 0}), 3 * kMeasure) << "the meter is four quarters again";
}

TEST_F(SongMenuJourney, DeleteMeasureRemovesTheMeasuresAndUndoBringsThemBack) {
  test::AnswerNextDialog<views::CInsertMeasureDlg>([](views::CInsertMeasureDlg& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Delete Measure");
    dialog.From()->setValue(1);
    dialog.To()->setValue(2);
  });
  ASSERT_TRUE(Choose(kDeleteMeasure));
  // The block moves from 7680 to 3840, back by one measure.
  EXPECT_EQ(BlockStarts(Doc(), 1), (std::vector<std::int32_t>{kMeasure}));
  EXPECT_EQ(UndoText(), "&Undo Delete Measure");

  ASSERT_TRUE(Choose(kUndoCommand));
  EXPECT_EQ(BlockStarts(Doc(), 1), (std::vector<std::int32_t>{2 * kMeasure}));
}

/// Drops `paths` on the blocks' pane at `point` (pane coordinates) as the desktop delivers a
/// drop of files: on the widget under the mouse, passed on to the window when it declines.
void DropFiles(QWidget& pane, const std::vector<std::filesystem::path>& paths, QPoint point) {
  QMimeData data;
  QList<QUrl> urls;
  for (const auto& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path.string()));
  // The events keep a bare pointer to `data`, so it must outlive all three of them. It does, since
  // sendEvent delivers each one before returning.
  data.setUrls(urls);
  // The enter has to come first and be accepted: Qt remembers the widget that took it and hands
  // the following move and drop to that widget.
  QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&pane, &enter);
  QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&pane, &move);
  QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&pane, &drop);
}

TEST_F(SongMenuJourney, ADroppedWaveFileBecomesABlockOnTheTrackUnderTheMouseAtTheGridsTick) {
  const std::filesystem::path wave = std::filesystem::path(shown.home.Folder()) / "take.wav";
  // 2205 samples at 22050 a second make a mono file of a tenth of a second.
  audiofiles::testing::WriteTestWave(wave, audiofiles::MakeWaveFormat(1, 1, 22050, 16), std::vector<float>(2205, 0.25f));
  views::CTrkBlkView& view = shown.Window().View();
  views::CTrkBlkPane& pane = *view.Pane();
  const song::Position second = Doc().FindTrackPosition(2);
  const views::RowSpan row = view.Rows().TrackRowRect(second);
  ASSERT_LT(row.top, row.bottom) << "the second track has a row";
  const QPoint origin = pane.GetScrollOrigin();
  // A little after measure 4's line: the grid takes it back to the line.
  const QPoint point(pane.TickToX(3 * kMeasure + 20) - origin.x(), (row.top + row.bottom) / 2 - origin.y());

  DropFiles(pane, {wave}, point);

  EXPECT_EQ(BlockStarts(Doc(), 2), (std::vector<std::int32_t>{3 * kMeasure})) << "the track under the mouse";
  song::SongTrackInfo info;
  ASSERT_TRUE(Doc().GetTrackInfo(second, info));
  EXPECT_EQ(info.kind, song::kTrackKindAudio);
  EXPECT_EQ(BlockStarts(Doc(), 1), (std::vector<std::int32_t>{2 * kMeasure})) << "the other track as it was";
}

TEST_F(SongMenuJourney, WaveFilesDroppedBelowTheLastTrackImportNothing) {
  const std::filesystem::path wave = std::filesystem::path(shown.home.Folder()) / "take.wav";
  audiofiles::testing::WriteTestWave(wave, audiofiles::MakeWaveFormat(1, 1, 22050, 16), std::vector<float>(2205, 0.25f));
  views::CTrkBlkView& view = shown.Window().View();
  views::CTrkBlkPane& pane = *view.Pane();
  const views::RowSpan last = view.Rows().TrackRowRect(Doc().FindTrackPosition(2));
  const QPoint origin = pane.GetScrollOrigin();
  // A point past the pane's lower edge would not be a drop on the pane at all, so a window too
  // short for an empty strip skips the test instead of passing for the wrong reason.
  if (last.bottom + 10 - origin.y() >= pane.height()) GTEST_SKIP() << "no empty area below the tracks";

  DropFiles(pane, {wave}, QPoint(pane.TickToX(kMeasure) - origin.x(), last.bottom + 10 - origin.y()));

  EXPECT_EQ(BlockStarts(Doc(), 2), std::vector<std::int32_t>{});
  EXPECT_EQ(BlockStarts(Doc(), 1), (std::vector<std::int32_t>{2 * kMeasure}));
}

TEST_F(SongMenuJourney, BackgroundColorRepaintsThePaneInTheChosenColour) {
  views::CTrkBlkPane& pane = *shown.Window().View().Pane();
  // Three different channel values, so that red and blue changed round on the way would show up.
  const QColor chosen(0x20, 0x40, 0x60);
  test::AnswerNextDialog<QColorDialog>([&](QColorDialog& dialog) { dialog.setCurrentColor(chosen); });
  ASSERT_TRUE(Choose(kBackgroundColour));
  EXPECT_EQ(pane.BackgroundColour(), chosen);

  // The dialog has red set and is then cancelled. The pane must still show the first choice, so
  // the comparison is with `chosen` and not with the default colour.
  test::AnswerNextDialog<QColorDialog>([](QColorDialog& dialog) { dialog.setCurrentColor(Qt::red); }, false);
  ASSERT_TRUE(Choose(kBackgroundColour));
  EXPECT_EQ(pane.BackgroundColour(), chosen) << "Cancel keeps the colour";
}

TEST_F(SongMenuJourney, RefreshWaveDisplayForgetsWhereEachBlocksDrawingStartsAndRepaints) {
  const song::Position track = Doc().FindTrackPosition(1);
  const song::Position block = Doc().Tracks().GetAt(track)->Blocks().GetHeadPosition();
  // The block needs an event, or the paint below would have no first drawn event to remember. A
  // failed ASSERT inside the lambda leaves just the lambda, not the test.
  views::test::InStep(Doc(), [&] {
    song::SongEventData note;
    note.type = MPNOTE_ON;
    note.time = 0;
    note.data[0] = 60;
    note.data[1] = 100;
    ASSERT_NE(Doc().InsertEvent(track, block, note, false, 0), nullptr);
  });
  views::CTrkBlkPane& pane = *shown.Window().View().Pane();
  pane.grab();  // a paint remembers the block's first drawn event
  ASSERT_NE(pane.Refresh().FindDrawStart(block), nullptr);

  ASSERT_TRUE(Choose(kRefreshWaveDisplay));
  // Looked up before the next grab, since that paint fills the entry in again.
  EXPECT_EQ(pane.Refresh().FindDrawStart(block), nullptr);
  pane.grab();
  EXPECT_NE(pane.Refresh().FindDrawStart(block), nullptr) << "drawn again";
}

} // namespace
} // namespace app
