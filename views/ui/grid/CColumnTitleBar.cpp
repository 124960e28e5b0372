/*
 * Paints the captions above the grid's columns and turns drags and double clicks on them into
 * changes of the grid's column list. The grid owns the columns and widths, and the bar keeps just
 * its font and the index of the pressed column. A press stores that index before the base class
 * handles the drag, and OnDragAction later uses it for moves and resizes. Painting starts from the
 * grid's scroll origin, while hit tests work in content pixels.
 */
#include "views/ui/grid/CColumnTitleBar.h"

#include "shared/pictures/PictureText.h"
#include "views/model/grid/ColumnStrip.h"
#include "views/ui/columns/CTrkColumn.h"
#include "views/ui/grid/CTrkParamGrid.h"
#include "views/ui/strip/EmbossedText.h"
#include "views/ui/strip/StripPictures.h"
#include "widgets/CreateUiFont.h"
#include "widgets/Frame3d.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace views {
namespace {

const QColor kFrameLight(219, 219, 219);
const QColor kFrameDark(140, 142, 158);
const QColor kBeyondColumns(185, 185, 196);
/// The caption starts 4 pixels into its column; DrawEmbossedText indents by 5.
constexpr int kCaptionShift = -1;
constexpr int kCaptionIndent = 4;

} // namespace

CColumnTitleBar::CColumnTitleBar(CTrkParamGrid& grid) : m_grid(grid) {
  widgets::CreateUiFont(m_font, 9, this, 700, widgets::kJapaneseUiFace, widgets::kOtherUiFace);
}

bool CColumnTitleBar::Create(QWidget* view, int x, int y, int width) {
  return CDragStripWnd::Create(view, x, y, width, kHeight, 0, true) != FALSE;
}

void CColumnTitleBar::Draw(QPainter& painter, const QRect& clip) {
  QRect area = ClientRect();
  // Two extra pixels put the bottom edge of each frame below the client area, where it is clipped.
  area.setHeight(area.height() + 2);
  painter.setFont(m_font);
  const QFontMetrics metrics(m_font);
  const QImage& ground = StripPicture(kCellPicture);
  // Columns are walked as in CTrkParamGrid::DrawRow, which keeps captions over their cells.
  // Scrolled by 50 with widths 80 and 60, the first spans -50 to 30 and the second 30 to 90.
  int x = -m_grid.GetScrollOrigin().x();
  for (std::int32_t i = 0; i < m_grid.ColumnCount() && x <= clip.right(); ++i) {
    const CTrkColumn& column = m_grid.Column(i);
    const int right = x + column.Width();
    if (right >= clip.left()) {
      const QRect span(x, area.top(), column.Width(), area.height());
      // Anchors the ground picture to the column's corner, so the pattern moves with the caption
      // when the grid scrolls.
      painter.setBrushOrigin(span.topLeft());
      painter.fillRect(span.adjusted(1, 1, -1, -1), QBrush(ground));
      widgets::Draw3dRect(painter, span, kFrameLight, kFrameDark);
      const QString caption =
          metrics.elidedText(pictures::TextFromLegacy(column.Caption().c_str()), Qt::ElideRight, column.Width() - kCaptionIndent);
      DrawEmbossedText(painter, caption, span.translated(kCaptionShift, 0));
      painter.fillRect(QRect(right, clip.top(), 1, clip.height()), Qt::black);
    }
    x = right;
  }
  // Starts one pixel later to keep the black line at the last column's right edge.
  if (x + 1 <= clip.right()) painter.fillRect(QRect(QPoint(x + 1, clip.top()), clip.bottomRight()), kBeyondColumns);
}

std::int32_t CColumnTitleBar::HitTest(int x, int) { return ColumnHitTest(m_grid.ColumnWidths(), x); }

void CColumnTitleBar::mousePressEvent(QMouseEvent* event) {
  // A resize step moves the press point along with the border, so the column is taken here.
  const QPoint content = ContentPoint(event->position().toPoint());
  m_pressedColumn = ColumnHitIndex(HitTest(content.x(), content.y()));
  CDragStripWnd::mousePressEvent(event);
}

void CColumnTitleBar::OnDragAction(int phase, int x, int y) {
  switch (phase) {
    case kDropAfterMove: m_grid.MoveColumn(m_pressedColumn, m_grid.ColumnIndexAt(x)); break;
    // The difference is one step's movement, because the press point follows the border: from 100
    // to 104 adds 4, then from 104 to 107 adds 3.
    case kResizeStep: m_grid.ResizeColumn(m_pressedColumn, x - PressPoint().x()); break;
    case kEdgeDoubleClick: {
      // A double click is tested again at its own position and does not use the pressed column; a
      // hit inside a caption does nothing.
      const std::int32_t hit = HitTest(x, y);
      if (ColumnHitKind(hit) != kColumnResize) return;
      m_grid.FitColumn(ColumnHitIndex(hit));
      // FitColumn repaints the grid but not this bar.
      update();
      break;
    }
    default: break;
  }
}

QRect CColumnTitleBar::GetItemRect(int x, int) {
  const QRect cell = m_grid.CellRect(x, 0);
  return QRect(cell.left(), 0, cell.width(), height());
}

} // namespace views
