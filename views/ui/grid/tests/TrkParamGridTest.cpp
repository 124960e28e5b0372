/*
 * Exercises the parameter grid through mouse events, cursor commands and view changes, then reads
 * the outcome from the document's track records, the profile, the scroll origins or grabbed
 * pixels. Most cases use the fixture's view, where a row number is not a track number: row 3 is
 * the folder, row 4 is track 5 and row 6 is track 8. Tests that depend on how a view starts or
 * ends make a second one on the same document. The scrolling test also needs a track view that
 * really moves the panes, since the grid hands vertical scrolling to it.
 */
#include "views/ui/grid/CTrkParamGrid.h"

#include "platform/registry/Profile.h"
#include "views/model/TrackViewSettings.h"
#include "views/model/grid/tests/ChangedTracks.h"
#include "views/ui/columns/tests/ColumnTestSupport.h"
#include "views/ui/grid/tests/GridTestSupport.h"

#include <QImage>

namespace views::test {
namespace {

using TrkParamGridTest = GridTest;

QColor At(const QImage& image, QPoint p) { return QColor(image.pixel(p)); }

// The colour that drawing b over a in exclusive-or mode leaves, channel by channel. Doing it twice
// gives a again.
QColor Xor(const QColor& a, const QColor& b) {
  return QColor(a.red() ^ b.red(), a.green() ^ b.green(), a.blue() ^ b.blue());
}

TEST_F(TrkParamGridTest, ColumnsComeInTheStoredOrderAndTheLayoutIsWrittenBack) {
  registry::Profile profile;
  // The odd case shows that stored captions are matched without regard to case.
  profile.WriteProfileString(kTrackViewSection, "Parameter Name0", "nAmE");
  // A width of 3 is below the minimum and comes back as 10.
  profile.WriteProfileInt(kTrackViewSection, "Parameter Width0", 3);
  {
    // The fixture's view was built before these values were written, so a new one has to read
    // them.
    CTrkParamView view(m_doc);
    CTrkParamGrid& grid = *view.Grid();
    ASSERT_EQ(grid.ColumnCount(), 10);
    std::string captions;
    for (int i = 0; i < grid.ColumnCount(); ++i) captions += (i ? " " : "") + grid.Column(i).Caption();
    EXPECT_EQ(captions, "Name Port Ch Rec Solo Mute Trans Type Offset Parameter");
    EXPECT_EQ(grid.Column(0).Width(), 10);
    EXPECT_EQ(grid.Column(1).Width(), 120);
    // Rec goes to the front and pushes Name to index 1. The resize then adds 25 to Name's width,
    // 10 + 25 = 35, which is the value expected in Width1.
    grid.MoveColumn(3, 0);
    grid.ResizeColumn(1, 25);
  }
  EXPECT_EQ(profile.GetProfileString(kTrackViewSection, "Parameter Name0"), "Rec");
  EXPECT_EQ(profile.GetProfileString(kTrackViewSection, "Parameter Name1"), "Name");
  EXPECT_EQ(profile.GetProfileInt(kTrackViewSection, "Parameter Width1", 0), 35u);
  EXPECT_EQ(profile.GetProfileString(kTrackViewSection, "Parameter Name9"), "Parameter");
}

// The drag runs from row 5 (track 6) up to row 2 (track 3) across the folder at row 3. Tracks 4
// and 7 are in that closed folder and must stay unmuted although its row lies in the band.
TEST_F(TrkParamGridTest, ABandDraggedUpwardsTakesTheClickTopDownSkippingFolderRows) {
  ChangedTracks changed(m_doc);
  const QColor band(185, 70, 17);
  const QPoint onFolderRow = Cell("Mute", 3) + QPoint(0, -5);
  const QColor before = At(Grid().grab().toImage(), onFolderRow);
  SendMouse(Grid(), QEvent::MouseButtonPress, Cell("Mute", 5));
  SendMouse(Grid(), QEvent::MouseMove, Cell("Mute", 4), Qt::NoButton);  // the tracker's first move
  SendMouse(Grid(), QEvent::MouseMove, Cell("Mute", 2), Qt::NoButton);
  EXPECT_EQ(Grid().BandRect().top(), 2 * kRowHeight);
  // QRect::bottom() is the last row of pixels inside, hence the + 1: the band spans whole rows, 40
  // up to 120.
  EXPECT_EQ(Grid().BandRect().bottom() + 1, 6 * kRowHeight);
  EXPECT_EQ(At(Grid().grab().toImage(), onFolderRow), Xor(before, band)) << "the band is drawn inverted";
  SendMouse(Grid(), QEvent::MouseButtonRelease, Cell("Mute", 2), Qt::LeftButton, Qt::NoButton);
  // Top-down order, although the press was on the lowest row.
  EXPECT_EQ(changed.names, "3 5 6");
  for (int index : {3, 5, 6}) EXPECT_EQ(Info(index).mute, 1) << index;
  for (int index : {1, 2, 4, 7, 8}) EXPECT_EQ(Info(index).mute, 0) << index;
  EXPECT_TRUE(Grid().BandRect().isEmpty());
  EXPECT_EQ(At(Grid().grab().toImage(), onFolderRow), before) << "the band is gone";
  EXPECT_EQ(m_doc.UndoStepCount(), 0u) << "track records change without an undo step";
}

TEST_F(TrkParamGridTest, ARightClickDuringTheBandCancelsIt) {
  SendMouse(Grid(), QEvent::MouseButtonPress, Cell("Mute", 0));
  SendMouse(Grid(), QEvent::MouseMove, Cell("Mute", 1), Qt::NoButton);
  SendMouse(Grid(), QEvent::MouseMove, Cell("Mute", 2), Qt::NoButton);
  // The right button goes up while the left is still held. Not even the row first pressed may be
  // toggled.
  SendMouse(Grid(), QEvent::MouseButtonRelease, Cell("Mute", 2), Qt::RightButton, Qt::LeftButton);
  EXPECT_TRUE(Grid().BandRect().isEmpty());
  for (int index = 1; index <= 3; ++index) EXPECT_EQ(Info(index).mute, 0) << index;
}

TEST_F(TrkParamGridTest, FolderOverABandPutsItsTracksInOneNewFolder) {
  // Set up before the gesture, because the release is what brings up the menu.
  PickFromMenu folder(0xFFFF);
  SendMouse(Grid(), QEvent::MouseButtonPress, Cell("Type", 0));
  SendMouse(Grid(), QEvent::MouseMove, Cell("Type", 1), Qt::NoButton);
  SendMouse(Grid(), QEvent::MouseMove, Cell("Type", 2), Qt::NoButton);
  SendMouse(Grid(), QEvent::MouseButtonRelease, Cell("Type", 2), Qt::LeftButton, Qt::NoButton);
  ASSERT_TRUE(folder.shown);
  // Tracks 4 and 7 hold folder 1, so 2 is the smallest free number. It is taken once for the band;
  // asking again for each track would spread them over several folders.
  for (int index : {1, 2, 3}) EXPECT_EQ(song::TrackFolderNumber(Info(index)), 2) << index;
  EXPECT_EQ(song::TrackFolderNumber(Info(5)), 0);
  Rebuild();
  // The new folder stands where its first track stood and starts closed, so rows 1 to 3 shrink to
  // one.
  EXPECT_EQ(Visible(), "F2 F1 5 6 8");
}

TEST_F(TrkParamGridTest, AFolderSoloCellShowsAnySoloAndTogglesAllItsTracks) {
  const QColor soloOn(236, 97, 24);
  const QPoint folderSolo = Cell("Solo", 3) + QPoint(-6, -6);  // beside the letter
  EXPECT_NE(At(Grid().grab().toImage(), folderSolo), soloOn);
  song::SongTrackInfo four = Info(4);
  four.solo = 1;
  // Track 4 is hidden in the closed folder, so its solo can show only through the folder's cell.
  m_doc.SetTrackInfo(m_doc.FindTrackPosition(4), four, true);
  EXPECT_EQ(At(Grid().grab().toImage(), folderSolo), soloOn) << "one of the folder's tracks solos";
  SendMouse(Grid(), QEvent::MouseButtonPress, folderSolo);
  SendMouse(Grid(), QEvent::MouseButtonRelease, folderSolo, Qt::LeftButton, Qt::NoButton);
  // With any solo on, a click clears the whole folder. Flipping each track separately would have
  // left track 7 on.
  EXPECT_EQ(Info(4).solo, 0);
  EXPECT_EQ(Info(7).solo, 0);
  SendMouse(Grid(), QEvent::MouseButtonPress, folderSolo);
  SendMouse(Grid(), QEvent::MouseButtonRelease, folderSolo, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Info(4).solo, 1);
  // The second click sets both tracks, including track 7, which had no solo at the start.
  EXPECT_EQ(Info(7).solo, 1);
  EXPECT_EQ(Info(5).solo, 0);
}

TEST_F(TrkParamGridTest, CursorCommandsStopAtTheEdgesAndScrollTheCellIntoView) {
  m_view.resize(400, 400);  // the grid shows 229 pixels of its 480
  EXPECT_EQ(Grid().CurrentColumn(), 0);
  Grid().MoveCursor(CTrkParamGrid::kCursorLeft);
  EXPECT_EQ(Grid().CurrentColumn(), 0);
  // Nine steps reach the last of ten columns; the other three must leave the cursor there.
  for (int i = 0; i < 12; ++i) Grid().MoveCursor(CTrkParamGrid::kCursorRight);
  EXPECT_EQ(Grid().CurrentColumn(), 9);
  // The strip the scroll bar covers does not count as visible.
  const int visible = Grid().width() - Grid().ScrollBarExtent();
  const ColumnSpan last = SpanOfColumn(Grid().ColumnWidths(), 9);
  const int origin = Grid().GetScrollOrigin().x();
  EXPECT_EQ(origin, static_cast<int>(m_view.HorizontalPosition()) * kScrollUnit);
  EXPECT_LT(last.right, origin + visible);
  EXPECT_GE(last.left, origin);
  EXPECT_EQ(m_view.TitleBar()->GetScrollOrigin().x(), origin) << "the captions scroll with the cells";
  for (int i = 0; i < 12; ++i) Grid().MoveCursor(CTrkParamGrid::kCursorLeft);
  EXPECT_EQ(Grid().CurrentColumn(), 0);
  EXPECT_EQ(Grid().GetScrollOrigin().x(), 0);
}

TEST_F(TrkParamGridTest, DoubleClickEditsTheCellAndLeavingTheEditWritesTheTrack) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
  SendMouse(Grid(), QEvent::MouseButtonDblClick, Cell("Name", 3));
  EXPECT_EQ(Grid().EditedColumn(), nullptr) << "a folder row opens no edit";
  SendMouse(Grid(), QEvent::MouseButtonDblClick, Cell("Name", 4));
  ASSERT_EQ(Grid().EditedColumn(), &Grid().Column(ColumnOf("Name")));
  auto* edit = Grid().findChild<QWidget*>("101");
  ASSERT_TRUE(edit);
  QTest::keyClicks(edit, "Lead");
  QTest::keyClick(edit, Qt::Key_Return);
  // Row 4 is track 5. The typed text replaces the old name instead of being added to it.
  EXPECT_EQ(Info(5).name, "Lead");
  EXPECT_EQ(Grid().EditedColumn(), nullptr);
}

TEST_F(TrkParamGridTest, EditAtTheCursorOpensTheEditOrClicksTheCell) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));
  // The click makes row 1, track 2, the current cell that the command then acts on.
  SendMouse(Grid(), QEvent::MouseButtonPress, Cell("Name", 1));
  SendMouse(Grid(), QEvent::MouseButtonRelease, Cell("Name", 1), Qt::LeftButton, Qt::NoButton);
  Grid().MoveCursor(CTrkParamGrid::kEditAtCursor);
  auto* edit = Grid().findChild<QWidget*>("101");
  ASSERT_TRUE(edit);
  QTest::keyClicks(edit, "Bass");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(Info(2).name, "Bass");
  // A switch has no edit: the command toggles it.
  while (Grid().CurrentColumn() > ColumnOf("Rec")) Grid().MoveCursor(CTrkParamGrid::kCursorLeft);
  Grid().MoveCursor(CTrkParamGrid::kEditAtCursor);
  // The walk to the left kept the row, so the switch flips on track 2; Rec's state is kept in
  // extWords[1].
  EXPECT_EQ(Info(2).extWords[1], 1);
}

TEST_F(TrkParamGridTest, AViewGoingWithAnEditOpenEndsWithoutWritingIt) {
  {
    CTrkParamView view(m_doc);
    view.resize(800, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    CTrkParamGrid& grid = *view.Grid();
    view.RebuildRows();
    // Cell measures the fixture's grid, not this one; the point serves here because both show the
    // same document.
    SendMouse(grid, QEvent::MouseButtonDblClick, Cell("Name", 0));
    ASSERT_TRUE(grid.findChild<QWidget*>("101"));
    // No Return follows, so the text is still pending when the block destroys the view.
    QTest::keyClicks(grid.findChild<QWidget*>("101"), "Gone");
  }
  EXPECT_EQ(Info(1).name, "1");
}

/// A track view that scrolls the parameter view's panes as the real one does.
struct ScrollingTrackView : FakeTrackView {
  explicit ScrollingTrackView(CTrkParamView& view) : view(view) {}
  void ScrollVertical(int code, int position) override {
    FakeTrackView::ScrollVertical(code, position);
    // Taken before any scrolling, because a thumb position is absolute while ScrollPanes takes a
    // distance: position 1 at origin 100 gives 20 - 100 = -80.
    const int origin = view.Grid()->GetScrollOrigin().y();
    if (code == widgets::kLineDown) view.ScrollPanes(0, kScrollUnit);
    if (code == kThumbPosition) view.ScrollPanes(0, position * kScrollUnit - origin);
  }
  static constexpr int kThumbPosition = 4;
  CTrkParamView& view;
};

TEST_F(TrkParamGridTest, TheCurrentTrackIsScrolledIntoView) {
  ScrollingTrackView trackView(m_view);
  m_view.SetTrackView(&trackView);
  m_view.resize(800, kHeader + 50);  // the grid shows rows 0, 1 and half of row 2
  m_doc.SetCurrentTrack(m_doc.FindTrackPosition(8));  // row 6, 120 .. 140
  m_view.RefreshCurrentTrack();
  EXPECT_EQ(Grid().CurrentRow(), 6);
  // Row 6 ends at 140 and 50 pixels show. Four steps of 20 reach down to 130, the fifth to 150.
  EXPECT_EQ(trackView.scrollCodes, std::vector<int>(5, widgets::kLineDown)) << "line by line until its bottom shows";
  EXPECT_EQ(Grid().GetScrollOrigin().y(), 100);
  trackView.scrollCodes.clear();
  m_doc.SetCurrentTrack(m_doc.FindTrackPosition(2));  // row 1, above the view
  m_view.RefreshCurrentTrack();
  // A row above the view is reached in one jump: its top at 20 is thumb position 1.
  EXPECT_EQ(trackView.scrollCodes, std::vector<int>{ScrollingTrackView::kThumbPosition});
  EXPECT_EQ(Grid().GetScrollOrigin().y(), 20) << "the row at the top";

  // A track view that does not scroll ends the walk after one step.
  m_view.SetTrackView(&m_trackView);
  m_doc.SetCurrentTrack(m_doc.FindTrackPosition(8));
  m_view.RefreshCurrentTrack();
  // This track view records the code without moving anything. The walk has to notice that the
  // origin stood still, or it would not end.
  EXPECT_EQ(m_trackView.scrollCodes, std::vector<int>{widgets::kLineDown});
}

} // namespace
} // namespace views::test
