#include "views/ui/strip/HostedParamView.h"

#include "pluginhost/ui/CMasterTrackSection.h"
#include "pluginhost/ui/CParamPaneWnd.h"

#include "views/ui/PaneColours.h"
#include "views/ui/strip/tests/StripTestSupport.h"
#include "views/ui/tests/TrackViewFixture.h"

#include <QWheelEvent>

namespace views::test {
namespace {

// The track view in a test frame with the parameter view on its left.
class HostedParamViewTest : public TrackViewFixture {
 protected:
  void SetUp() override {
    paramViews = &HostedParamView::Create;
    TrackViewFixture::SetUp();
  }
  CTrkParamView& ParamView() { return static_cast<HostedParamView*>(view->ParamView())->View(); }

  /// In one picture of the track view, each row's last line is the strip's black cell line and
  /// the pane's row separator at the same height.
  void ExpectRowsLevel(const char* when) {
    SCOPED_TRACE(when);
    Settle();
    const QImage image = view->grab().toImage();
    const QPoint strip = ParamView().TrackStrip()->mapTo(view.get(), QPoint(10, 0));
    const QPoint pane = Pane().mapTo(view.get(), QPoint(30, 0));  // between measure lines
    ASSERT_EQ(strip.y(), pane.y());
    ASSERT_EQ(ParamView().TrackStrip()->GetScrollOrigin().y(), Pane().GetScrollOrigin().y());
    const TrackRows& rows = view->Rows();
    int shown = 0;
    for (int row = 0; row < rows.VisibleRowCount(); ++row) {
      const int y = pane.y() + rows.SpanOfRow(row).bottom - 1 - Pane().GetScrollOrigin().y();
      if (y < pane.y()) continue;
      if (y >= Pane().mapTo(view.get(), QPoint(0, Pane().height())).y()) break;
      SCOPED_TRACE(row);
      ++shown;
      EXPECT_EQ(QColor(image.pixel(strip.x(), y)), Qt::black);
      EXPECT_EQ(PixelAt(image, pane.x(), y), kRowLineColour);
      EXPECT_NE(PixelAt(image, pane.x(), y + 1), kRowLineColour);
    }
    EXPECT_GT(shown, 1);  // rows on screen were compared
  }
};

TEST_F(HostedParamViewTest, StripRowsStayLevelWithThePaneBands) {
  ExpectRowsLevel("opened");
  ASSERT_EQ(ParamView().HeaderHeight(), view->MasterSection()->height());

  // A border drag in the strip: the pane's bands follow.
  const int border = view->Rows().SpanOfRow(0).bottom - 2;
  Drag(*ParamView().TrackStrip(), {10, border}, {{10, border + 10}}, {10, border + 25});
  ExpectRowsLevel("after a resize");

  view->ZoomY(false);
  ExpectRowsLevel("after a zoom");

  // The wheel over the parameter view scrolls every pane through the track view.
  QWheelEvent down(QPointF(50, 100), QPointF(50, 100), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&ParamView(), &down);
  EXPECT_EQ(Pane().GetScrollOrigin().y(), 20);
  ExpectRowsLevel("after a scroll");
}

TEST_F(HostedParamViewTest, CaptionPanelLabelsTheMasterTrackSection) {
  const QRect panel = ParamView().CaptionPanel()->geometry();
  EXPECT_EQ(panel, QRect(CTrkParamView::kStripX, 0, ParamView().width() - CTrkParamView::kStripX,
                         view->MasterSection()->height() - CTrkParamView::kHeaderCellHeight));
}

} // namespace
} // namespace views::test
