#include "views/ui/strip/CTrkStrip.h"

#include "views/ui/strip/StripPictures.h"
#include "views/ui/strip/tests/StripTestSupport.h"

#include <QImage>

namespace views::test {
namespace {

using TrkStripTest = StripTest;

QColor TrkStripAt(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

TEST_F(TrkStripTest, BorderDragResizesTheRowAndStopsAtTenPixels) {
  // Row 0 is 80 pixels high; its border is its last 5 pixels.
  struct Case {
    const char* name;
    std::vector<QPoint> moves;
    int height;
  } cases[] = {
      {"down by 20", {{10, 88}, {10, 98}}, 100},
      {"up past its top", {{10, 40}, {10, -60}}, 10},
      {"up by 60 in one step", {{10, 18}}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_view.ResizeRow(0, 80 - m_view.Rows().EntryAtRow(0)->Height());
    m_trackView.cacheResets = 0;
    Drag(Strip(), {10, 78}, c.moves, c.moves.back());
    EXPECT_EQ(m_view.Rows().EntryAtRow(0)->Height(), c.height);
    EXPECT_EQ(m_view.Rows().EntryAtRow(1)->Height(), 80);
    EXPECT_EQ(m_trackView.cacheResets, static_cast<int>(c.moves.size()) + 1);
    EXPECT_EQ(Order(), "1 2 3 4 5");  // a resize moves nothing
  }
}

TEST_F(TrkStripTest, RowDroppedAboveTheFirstTrackMovesUpInOneUndoStep) {
  m_view.ResizeRow(2, -30);  // track 3's row: 50 pixels, from 160
  const std::size_t steps = m_doc.UndoStepCount();
  Drag(Strip(), {10, 170}, {{10, 100}, {10, 0}}, {10, -5});
  EXPECT_EQ(Order(), "3 1 2 4 5");
  EXPECT_EQ(m_doc.UndoStepCount(), steps + 1);
  std::string name;
  ASSERT_TRUE(m_doc.GetUndoName(name));
  EXPECT_EQ(name, "Arrange Tracks");
  // The song's broadcasts asked for one rebuild; the moved row keeps its height.
  EXPECT_TRUE(m_view.RebuildPending());
  Rebuild();
  EXPECT_EQ(Visible(), "3 1 2 4 5");
  EXPECT_EQ(m_view.Rows().EntryAtRow(0)->Height(), 50);

  ASSERT_TRUE(m_doc.Undo());
  EXPECT_EQ(Order(), "1 2 3 4 5");
  Rebuild();
  EXPECT_EQ(Visible(), "1 2 3 4 5");
}

TEST_F(TrkStripTest, MoveDragWithoutADropChangesNothing) {
  const std::size_t steps = m_doc.UndoStepCount();
  // Released where it was pressed.
  Drag(Strip(), {10, 170}, {{10, 20}}, {10, 170});
  // Cancelled by the right button before the release.
  SendMouse(Strip(), QEvent::MouseButtonPress, {10, 170});
  SendMouse(Strip(), QEvent::MouseMove, {10, 20}, Qt::NoButton);
  SendMouse(Strip(), QEvent::MouseButtonPress, {10, 20}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
  SendMouse(Strip(), QEvent::MouseButtonRelease, {10, 20}, Qt::LeftButton, Qt::RightButton);
  EXPECT_EQ(Strip().DragKind(), kStripNothing);
  EXPECT_EQ(Order(), "1 2 3 4 5");
  EXPECT_EQ(m_doc.UndoStepCount(), steps);
}

TEST_F(TrkStripTest, MoveDragShowsTheRowOutlineInvertedAndTheBorderTheSizingCursor) {
  SendMouse(Strip(), QEvent::MouseMove, {10, 78}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(Strip().cursor().shape(), Qt::SizeVerCursor);
  SendMouse(Strip(), QEvent::MouseMove, {10, 40}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(Strip().cursor().shape(), Qt::ArrowCursor);

  // Row 2 (160 to 240) grabbed 10 pixels below its top and moved up by 100: its outline stands
  // from 60 to 140 across the strip's 25 pixels.
  SendMouse(Strip(), QEvent::MouseButtonPress, {10, 170});
  const QImage before = Strip().grab().toImage();
  SendMouse(Strip(), QEvent::MouseMove, {10, 70}, Qt::NoButton);
  const QImage during = Strip().grab().toImage();
  auto inverted = [&](int x, int y) { return (before.pixel(x, y) ^ during.pixel(x, y)) & 0xFFFFFF; };
  EXPECT_EQ(inverted(10, 60), 0xFFFFFFu);
  EXPECT_EQ(inverted(0, 100), 0xFFFFFFu);
  EXPECT_EQ(inverted(24, 100), 0xFFFFFFu);
  EXPECT_EQ(inverted(10, 139), 0xFFFFFFu);
  EXPECT_EQ(inverted(10, 100), 0u);
  EXPECT_EQ(inverted(10, 59), 0u);
  SendMouse(Strip(), QEvent::MouseButtonPress, {10, 70}, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
  EXPECT_EQ(Strip().grab().toImage(), before);
}

TEST_F(TrkStripTest, ClicksOpenFoldersAndMakeTracksCurrent) {
  SetFolder(2, 1);
  SetFolder(4, 1);
  Rebuild();
  ASSERT_EQ(Visible(), "1 F1 3 5");
  // A click on the folder row opens it and repaints the block pane with the new rows.
  SendMouse(Strip(), QEvent::MouseButtonPress, {10, 100});
  SendMouse(Strip(), QEvent::MouseButtonRelease, {10, 100}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Visible(), "1 F1 2 4 3 5");
  EXPECT_EQ(m_trackView.paneRepaints, 1);
  EXPECT_EQ(m_view.VerticalMaximum(), 6u * 80 / 20);

  // A double click on the folder selects nothing; on a track its blocks.
  SendMouse(Strip(), QEvent::MouseButtonDblClick, {10, 100});
  EXPECT_TRUE(m_trackView.selected.empty());
  SendMouse(Strip(), QEvent::MouseButtonDblClick, {10, 250});
  EXPECT_EQ(m_trackView.selected, std::vector<song::Position>{Track(4)});

  // A click on a track row makes it current; below the last row nothing happens.
  SendMouse(Strip(), QEvent::MouseButtonPress, {10, 170});
  SendMouse(Strip(), QEvent::MouseButtonRelease, {10, 170}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(m_doc.CurrentTrack(), Track(2));
  m_view.SetRowZoom(2);  // 20-pixel rows: 120 pixels in all
  SendMouse(Strip(), QEvent::MouseButtonPress, {10, 200});
  SendMouse(Strip(), QEvent::MouseButtonRelease, {10, 200}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(m_doc.CurrentTrack(), Track(2));
  EXPECT_EQ(Visible(), "1 F1 2 4 3 5");
}

TEST_F(TrkStripTest, DrawsCellsNumbersFoldersAndTreeMarks) {
  SetFolder(4, 1);
  SetFolder(5, 1);
  m_doc.SetCurrentTrack(Track(2));
  Rebuild();
  m_view.Rows().EntryAtRow(3)->ToggleExpanded();
  m_view.SetRowZoom(3);
  // Rows of 30 pixels: 1, 2 (current), 3, folder 1, then its tracks 4 and 5; below them from 180.
  const QImage image = Strip().grab().toImage();
  const QImage& cell = StripPicture(kCellPicture);
  const QImage& current = StripPicture(kCurrentCellPicture);
  const QImage& folder = StripPicture(kFolderPicture);
  struct Pixel {
    const char* what;
    int x, y;
    QColor colour;
  } pixels[] = {
      {"right edge line", 24, 5, Qt::black},
      {"frame's top left", 0, 0, QColor(219, 219, 219)},
      {"frame's bottom right", 23, 15, QColor(140, 142, 158)},
      {"line below the row", 10, 29, Qt::black},
      {"cell ground", 3, 4, QColor(cell.pixel(2, 3))},
      {"current frame's top left", 0, 30, QColor(69, 218, 191)},
      {"current frame's bottom right", 23, 45, QColor(22, 137, 116)},
      {"current ground", 3, 34, QColor(current.pixel(2, 3))},
      {"folder icon", 4 + 5, 90 + 7 + 8, QColor(folder.pixel(5, 8))},
      {"tree line beside a child", 0, 148, QColor(255, 106, 0)},
      {"tree tick", 4, 135, QColor(255, 106, 0)},
      {"tree line down to the last child's middle", 0, 164, QColor(255, 106, 0)},
      {"no tree line below it", 0, 170, QColor(219, 219, 219)},
      {"below the rows", 10, 200, QColor(185, 185, 196)},
  };
  for (const Pixel& p : pixels) {
    SCOPED_TRACE(p.what);
    EXPECT_EQ(TrkStripAt(image, p.x, p.y), p.colour);
  }
  // A track number in a folder is dark blue, others white.
  auto hasColour = [&](const QRect& area, const QColor& colour) {
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (TrkStripAt(image, x, y) == colour) return true;
    return false;
  };
  EXPECT_TRUE(hasColour(QRect(2, 2, 20, 26), Qt::white));
  EXPECT_TRUE(hasColour(QRect(2, 122, 20, 26), QColor(0, 0, 106)));
  EXPECT_FALSE(hasColour(QRect(2, 122, 20, 26), Qt::white));
}

} // namespace
} // namespace views::test
