/*
 * Checks the parameter view's rows, scroll ranges, header and rebuilds, partly by asking the view
 * and partly by reading pixels from a grabbed picture. A fake track view sits at the other end of
 * the link and just records what it is asked, so a test that needs a scroll carried out calls
 * ScrollPanes itself. Rows change in two steps, a request that posts an event and the event that
 * rebuilds them, and tests send that event by hand where the moment matters. Scroll positions
 * count units of 20 pixels.
 */
#include "views/ui/strip/CTrkParamView.h"

#include "pluginhost/ui/CParamPaneWnd.h"
#include "views/ui/strip/StripPictures.h"
#include "views/ui/strip/tests/StripTestSupport.h"

#include <QImage>
#include <QWheelEvent>

namespace views::test {
namespace {

using TrkParamViewTest = StripTest;

// QColor drops the pixel's alpha here, so the result compares equal to plain colours such as
// Qt::black.
QColor At(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

/// Counts the rebuild events that reach the view.
struct RebuildCounter : QObject {
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == CTrkParamView::kRebuildEvent) ++count;
    // False lets the event travel on to the view, which still has to do the rebuild being counted.
    return false;
  }
  int count = 0;
};

TEST_F(TrkParamViewTest, StripAndMeterRowsStayLevelAfterAResizeAndAZoom) {
  auto expectLevel = [&](const char* when) {
    SCOPED_TRACE(when);
    const QImage image = m_view.grab().toImage();
    const TrackRows& rows = m_view.Rows();
    for (int row = 0; row < rows.VisibleRowCount(); ++row) {
      // Spans start below the header but the picture includes it: row 0, 80 pixels high, ends at
      // 30 + 80 - 1 = 109.
      const int bottom = kHeader + rows.SpanOfRow(row).bottom - 1;
      if (bottom >= image.height()) break;
      SCOPED_TRACE(row);
      // Both strips draw a black line along each row's bottom edge, one pixel above the next row.
      EXPECT_EQ(At(image, CTrkParamView::kStripX + 10, bottom), Qt::black);
      EXPECT_EQ(At(image, CTrkParamView::kMeterX + 10, bottom), Qt::black);
      EXPECT_NE(At(image, CTrkParamView::kStripX + 10, bottom + 1), Qt::black);
      EXPECT_NE(At(image, CTrkParamView::kMeterX + 10, bottom + 1), Qt::black);
    }
  };
  expectLevel("built");
  // Row 1 covers 80 to 159, so 158 is in its border and the press starts a resize, not a move.
  Drag(Strip(), {10, 158}, {{10, 170}}, {10, 183});  // row 1 grows by 25
  ASSERT_EQ(m_view.Rows().EntryAtRow(1)->Height(), 105);
  expectLevel("after a resize");
  // Zoom 4 gives 40 pixels a row, and the dragged 25 stay on top of that: 65 for row 1.
  m_view.SetRowZoom(4);
  ASSERT_EQ(m_view.Rows().EntryAtRow(1)->Height(), 65);
  expectLevel("after a zoom");
  EXPECT_EQ(m_view.VerticalMaximum(), (65u + 4 * 40) / 20);
  EXPECT_EQ(m_trackView.paneOriginY, 0);
}

TEST_F(TrkParamViewTest, ZoomGivesEveryPaneTheOriginOfTheScrollPosition) {
  m_view.ForwardVScroll(widgets::kThumbTrack, 7);
  EXPECT_EQ(m_trackView.scrollCodes, std::vector<int>{widgets::kThumbTrack});
  m_view.ScrollPanes(0, 140);  // the track view's answer
  // Position 7 still fits the new range, so the zoom keeps it and hands out 7 * 20 = 140.
  m_view.SetRowZoom(6);        // 5 rows of 60: range 15
  EXPECT_EQ(m_view.VerticalPosition(), 7u);
  EXPECT_EQ(m_trackView.paneOriginY, 140);
  EXPECT_EQ(Strip().GetScrollOrigin().y(), 140);
  EXPECT_EQ(m_view.LevelMeter()->GetScrollOrigin().y(), 140);
  // 50 pixels of rows give 50 / 20 = 2, so position 7 is cut to 2 and the panes must move to 40
  // with it.
  m_view.SetRowZoom(1);  // 5 rows of 10: range 2, the position follows
  EXPECT_EQ(m_view.VerticalPosition(), 2u);
  EXPECT_EQ(m_trackView.paneOriginY, 40);
  EXPECT_EQ(Strip().GetScrollOrigin().y(), 40);
}

TEST_F(TrkParamViewTest, ABurstOfTrackChangesRebuildsOnce) {
  RebuildCounter counter;
  m_view.installEventFilter(&counter);
  InStep(m_doc, [&] {
    for (int i = 0; i < 10; ++i) {
      song::SongTrackInfo info;
      info.index = 2;
      info.name = "new";
      ASSERT_TRUE(m_doc.InsertTrack(info, true, 0));
    }
  });
  // Nothing is rebuilt inside the notifications: the rows wait for the one posted event.
  EXPECT_TRUE(m_view.Rows().Rows().empty());
  // Delivers this one event type to this one view. The 5 tracks and 10 new ones make 15 rows.
  QCoreApplication::sendPostedEvents(&m_view, CTrkParamView::kRebuildEvent);
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(m_view.Rows().VisibleRowCount(), 15);
  EXPECT_EQ(m_view.VerticalMaximum(), 15u * 80 / 20);
  m_view.removeEventFilter(&counter);
}

TEST_F(TrkParamViewTest, FirstUpdateMakesTheFirstTrackCurrentAndBuildsTheRows) {
  // Starting from track 4 makes the switch to track 1 visible.
  m_doc.SetCurrentTrack(Track(4));
  m_view.OnInitialUpdate();
  EXPECT_EQ(m_doc.CurrentTrack(), Track(1));
  EXPECT_TRUE(m_view.Rows().Rows().empty());  // the first paint may show no rows
  QCoreApplication::sendPostedEvents(&m_view, CTrkParamView::kRebuildEvent);
  EXPECT_EQ(Visible(), "1 2 3 4 5");
}

TEST_F(TrkParamViewTest, HeaderShowsItsCellsAndTheCaptionPanelAboveThem) {
  m_view.SetHeaderHeight(60);
  EXPECT_EQ(m_view.CaptionPanel()->geometry(), QRect(121, 0, 400 - 121, 60 - 22));
  EXPECT_EQ(Strip().geometry().topLeft(), QPoint(121, 60));
  EXPECT_EQ(m_view.LevelMeter()->geometry().topLeft(), QPoint(146, 60));
  const QImage image = m_view.grab().toImage();
  const QImage& cell = StripPicture(kCellPicture);
  EXPECT_EQ(At(image, 121, 38), QColor(cell.pixel(0, 0)));
  EXPECT_EQ(At(image, 146, 50), QColor(219, 219, 219));
  // The meter's cell picture starts at (146, 38), so this point is its pixel (22, 20).
  EXPECT_EQ(At(image, 168, 58), QColor(cell.pixel(22, 20)));
  EXPECT_EQ(At(image, 200, 2), QColor::fromRgb(pluginui::kPaneGround));  // the caption panel
  bool white = false;
  for (int y = 38; y < 60 && !white; ++y)
    for (int x = 121; x < 146 && !white; ++x) white = At(image, x, y) == Qt::white;
  EXPECT_TRUE(white);  // the raised "Trk"
}

TEST_F(TrkParamViewTest, WheelAndHorizontalSteps) {
  QWheelEvent up(QPointF(200, 100), QPointF(200, 100), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QApplication::sendEvent(&m_view, &up);
  QWheelEvent down(QPointF(200, 100), QPointF(200, 100), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&m_view, &down);
  EXPECT_EQ(m_trackView.scrollCodes, (std::vector<int>{widgets::kLineUp, widgets::kLineDown}));

  // A page is 400 / 20 = 20 units and the grid's columns (480 pixels) give a range of 25: page
  // left near the start stops at 0, page right beyond the range widens it.
  EXPECT_EQ(m_view.HorizontalMaximum(), 25u);
  m_view.ScrollHorz(widgets::kPageDown);
  EXPECT_EQ(m_view.HorizontalPosition(), 20u);
  EXPECT_EQ(m_view.HorizontalMaximum(), 25u);
  // 20 + 20 = 40 is past 25, so the range grows to 40 and the position is not cut back.
  m_view.ScrollHorz(widgets::kPageDown);
  EXPECT_EQ(m_view.HorizontalPosition(), 40u);
  EXPECT_EQ(m_view.HorizontalMaximum(), 40u);
  m_view.ScrollHorz(widgets::kLineUp);
  m_view.ScrollHorz(widgets::kPageUp);
  // This page would pass below 0; it has to stop there, not wrap round as an unsigned number
  // would.
  m_view.ScrollHorz(widgets::kPageUp);
  EXPECT_EQ(m_view.HorizontalPosition(), 0u);
  m_view.ScrollHorz(widgets::kLineUp);
  EXPECT_EQ(m_view.HorizontalPosition(), 0u);
}

} // namespace
} // namespace views::test
