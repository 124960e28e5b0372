/*
 * Plays mouse drags and double clicks on the column title bar and reads the outcome from the
 * grid's columns, because order and width belong to the grid while the bar shows them. Points are
 * worked out from the current column widths just before each gesture, so a caption is found where
 * the last drop left it. Painting is checked by grabbing the bar and comparing single pixels.
 */
#include "views/ui/grid/CColumnTitleBar.h"

#include "views/model/grid/ColumnProfile.h"
#include "views/ui/grid/tests/GridTestSupport.h"

#include <QFontMetrics>
#include <QImage>

namespace views::test {
namespace {

class ColumnTitleBarTest : public GridTest {
 protected:
  CColumnTitleBar& Bar() { return *m_view.TitleBar(); }
  /// A column's span on the bar (which scrolls with the grid).
  ColumnSpan Span(const std::string& caption) { return SpanOfColumn(Grid().ColumnWidths(), ColumnOf(caption)); }
  // No scroll origin is subtracted here, unlike in Cell, so the point is right while the grid
  // stands at origin 0, as it does at the fixture's width of 800.
  int Middle(const std::string& caption) { return (Span(caption).left + Span(caption).right) / 2; }
};

TEST_F(ColumnTitleBarTest, CaptionsAreRaisedOnFramedCellsAndTheRestIsPlain) {
  EXPECT_EQ(Bar().geometry().topLeft(), QPoint(CTrkParamView::kGridX, kHeader - CColumnTitleBar::kHeight));
  const QImage image = Bar().grab().toImage();
  const int right = TotalWidth(Grid().ColumnWidths());
  EXPECT_EQ(QColor(image.pixel(right + 5, 10)), QColor(185, 185, 196));
  const ColumnSpan name = Span("Name");
  EXPECT_EQ(QColor(image.pixel(name.left, 0)), QColor(219, 219, 219));
  // A span's right end is exclusive, so the column's last pixel is right - 1.
  EXPECT_EQ(QColor(image.pixel(name.right - 1, 10)), QColor(140, 142, 158));
  // The search stays two pixels inside the cell so that the frame cannot pass for the caption.
  bool white = false;
  for (int y = 2; y < 20 && !white; ++y)
    for (int x = name.left + 2; x < name.right - 2 && !white; ++x) white = QColor(image.pixel(x, y)) == Qt::white;
  EXPECT_TRUE(white) << "the raised caption";
}

TEST_F(ColumnTitleBarTest, DraggingACaptionMovesItsColumn) {
  const std::string before = Captions();
  // Both ends are computed before the drag starts, so they refer to the order before the drop.
  Drag(Bar(), {Middle("Name"), 10}, {{Middle("Name") - 20, 10}}, {Middle("Rec"), 10});
  EXPECT_EQ(ColumnOf("Name"), ColumnOf("Rec") - 1) << "Name stands where Rec stood";
  Drag(Bar(), {Middle("Name"), 10}, {}, {TotalWidth(Grid().ColumnWidths()) + 40, 10});
  EXPECT_EQ(ColumnOf("Name"), Grid().ColumnCount() - 1) << "dropped right of the last column: at the end";
  Drag(Bar(), {Middle("Solo"), 10}, {}, {Middle("Solo"), 10});
  EXPECT_EQ(ColumnOf("Name"), Grid().ColumnCount() - 1) << "released where pressed: no drop";
  EXPECT_NE(Captions(), before);
}

TEST_F(ColumnTitleBarTest, DraggingABorderResizesTheColumn) {
  const int width = Grid().Column(ColumnOf("Name")).Width();
  const int edge = Span("Name").right - 1;
  // The width follows the distance from the press: the stop at +10 adds nothing to the final +25.
  Drag(Bar(), {edge, 10}, {{edge + 10, 10}}, {edge + 25, 10});
  EXPECT_EQ(Grid().Column(ColumnOf("Name")).Width(), width + 25);
  // The border now lies 25 pixels further right. Pulling it to edge - 200 asks for width - 200,
  // which the minimum replaces.
  Drag(Bar(), {edge + 25, 10}, {}, {edge - 200, 10});
  EXPECT_EQ(Grid().Column(ColumnOf("Name")).Width(), kMinColumnWidth);
}

TEST_F(ColumnTitleBarTest, ADoubleClickOnABorderFitsTheColumnAndInsideACaptionDoesNothing) {
  song::SongTrackInfo two = Info(2);
  two.name = "A much longer track name";
  m_doc.SetTrackInfo(m_doc.FindTrackPosition(2), two, true);
  // Read after the rename, so a later difference comes from the double click alone.
  const int width = Grid().Column(ColumnOf("Name")).Width();
  SendMouse(Bar(), QEvent::MouseButtonDblClick, {Middle("Name"), 10});
  EXPECT_EQ(Grid().Column(ColumnOf("Name")).Width(), width);
  // Two pixels past the border lies in the next column, yet the column on the left is the one
  // fitted.
  SendMouse(Bar(), QEvent::MouseButtonDblClick, {Span("Name").right + 2, 10});
  const QFontMetrics metrics(Grid().GridFont());
  EXPECT_EQ(Grid().Column(ColumnOf("Name")).Width(),
            metrics.horizontalAdvance(QString::fromStdString(two.name)) + 2 * metrics.averageCharWidth());
}

} // namespace
} // namespace views::test
