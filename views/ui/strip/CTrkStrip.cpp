/*
 * Paints the visible rows of the parameter view and turns mouse input on them into track and row
 * changes. Drawing walks the rows with a running y that starts at the negative scroll origin,
 * while the mouse handlers turn window points into content points and look the row up there. A
 * press on a track row stores its index before the base class sees the event, and the drag actions
 * reported later apply to that stored row. Row heights, drops and the scroll range are changed
 * through the view.
 */
#include "views/ui/strip/CTrkStrip.h"

#include "song/CVelmoDoc.h"
#include "views/ui/strip/CTrkParamView.h"
#include "views/ui/strip/ITrackViewLink.h"
#include "views/ui/strip/StripPictures.h"
#include "widgets/CreateUiFont.h"
#include "widgets/Frame3d.h"

#include <QMouseEvent>
#include <QPainter>

namespace views {
namespace {

const QColor kBelowRows(185, 185, 196);
const QColor kLine(Qt::black);
const QColor kFrameTopLeft(219, 219, 219);
const QColor kFrameBottomRight(140, 142, 158);
const QColor kCurrentTopLeft(69, 218, 191);
const QColor kCurrentBottomRight(22, 137, 116);
const QColor kFolderTrackNumber(0, 0, 106);
const QColor kTreeMark(255, 106, 0);
constexpr int kIconX = 4;
constexpr int kIconWidth = 17;
constexpr int kIconHeight = 16;
constexpr int kTickLength = 5;

/// Fills `area` with `picture` repeated from the area's top-left corner.
void Tile(QPainter& painter, const QRect& area, const QImage& picture) {
  // A texture brush is anchored to the painter's origin, not to the filled rectangle. Without
  // this, a cell at y 30 would start with row 8 of a 22-pixel picture.
  painter.setBrushOrigin(area.topLeft());
  painter.fillRect(area, QBrush(picture));
}

} // namespace

CTrkStrip::CTrkStrip(CTrkParamView& view) : m_view(view) {
  SetBackgroundColour(kBelowRows);
  widgets::CreateUiFont(m_font, 9, this, 700, widgets::kJapaneseUiFace, widgets::kOtherUiFace);
}

// The shared song lock is held for the whole pass, so the current track and the numbers looked up
// in DrawCell come from one state of the song.
void CTrkStrip::Draw(QPainter& painter, const QRect& clip) {
  const QRect client = ClientRect();
  painter.setFont(m_font);
  painter.fillRect(QRect(client.right(), clip.top(), 1, clip.height()), kLine);
  song::CVelmoDoc& doc = m_view.Doc();
  song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
  const song::Position current = doc.CurrentTrack();
  // The last column is left to the black line: a 25-pixel strip has cells in columns 0 to 23 and
  // the line at 24.
  const int cellWidth = client.width() - 1;
  // With an origin of 40 and rows of 22 pixels, the first row covers -40 to -19 and is skipped,
  // and the second starts at -18.
  int y = -GetScrollOrigin().y();
  // Rows above the area are skipped but counted; drawing stops below it.
  auto drawRow = [&](const CTrkObj& row, bool child, bool lastChild) {
    const QRect cell(0, y, cellWidth, row.Height());
    y += row.Height();
    if (cell.bottom() < clip.top()) return;
    // The null test keeps a row without a track from matching when the song has no current track
    // either.
    DrawCell(painter, cell, row, row.Track() && row.Track() == current);
    if (child) DrawTreeMark(painter, cell, lastChild);
  };
  for (const auto& top : m_view.Rows().Rows()) {
    if (y > clip.bottom()) break;
    drawRow(*top, false, false);
    const auto children = top->GetChildren(false);
    for (std::size_t i = 0; i < children.size() && y <= clip.bottom(); ++i)
      drawRow(*children[i], true, i + 1 == children.size());
  }
}

void CTrkStrip::DrawCell(QPainter& painter, const QRect& cell, const CTrkObj& row, bool current) {
  painter.fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), kLine);
  const QRect framed = cell.adjusted(0, 0, 0, -1);
  widgets::Draw3dRect(painter, framed, current ? kCurrentTopLeft : kFrameTopLeft,
                      current ? kCurrentBottomRight : kFrameBottomRight);
  // The bottom pixel row belongs to the black line and one pixel on each side to the frame, so a
  // 22-pixel cell keeps 19 rows of ground.
  const QRect inside = framed.adjusted(1, 1, -1, -1);
  if (!inside.isEmpty()) Tile(painter, inside, StripPicture(current ? kCurrentCellPicture : kCellPicture));

  if (row.IsFolder()) {
    const QImage& icon = StripPicture(kFolderPicture);
    // From 16 pixels up the icon fits and is centred, 3 pixels down in a 22-pixel cell. A lower
    // cell shows only the icon's top rows, cut at its border.
    if (cell.height() > 15)
      painter.drawImage(kIconX, cell.top() + (cell.height() - kIconHeight) / 2, icon);
    else
      Tile(painter, QRect(kIconX, cell.top(), kIconWidth, cell.height()), icon);
    return;
  }
  std::int32_t index = 0;
  if (!m_view.Doc().GetTrackIndex(row.Track(), index)) return;
  // The master track is index 0, so the first track shows 1.
  painter.setPen(row.GetFolderNumber() != 0 ? kFolderTrackNumber : QColor(Qt::white));
  painter.drawText(framed, Qt::AlignCenter | Qt::TextSingleLine, QString::number(index));
}

// Runs after DrawCell so that the marks lie over the frame. In a 22-pixel cell at y 100 the tick
// is at 111; the vertical line ends there for the last child, otherwise at 121, where the next
// child's line continues it.
void CTrkStrip::DrawTreeMark(QPainter& painter, const QRect& cell, bool lastChild) {
  const int middle = cell.top() + cell.height() / 2;
  const int end = lastChild ? middle : cell.bottom();
  painter.fillRect(QRect(0, cell.top(), 1, end - cell.top() + 1), kTreeMark);
  painter.fillRect(QRect(0, middle, kTickLength, 1), kTreeMark);
}

std::int32_t CTrkStrip::HitTest(int, int y) { return StripHitTest(m_view.Rows(), y); }

void CTrkStrip::OnDragAction(int phase, int, int y) {
  if (phase == kResizeStep) {
    // ResizeRow adds to the height the row already has, so the distance counts from PressPoint():
    // y 130 with a press point at 124 asks for 6 more pixels.
    m_view.ResizeRow(m_pressRow, y - PressPoint().y());
    update();
  } else if (phase == kDropAfterMove) {
    m_view.DropRow(m_pressRow, y);
  }
}

QRect CTrkStrip::GetItemRect(int, int y) {
  const RowSpan span = m_view.Rows().RowSpanAtY(y);
  return QRect(0, span.top, ClientRect().width(), span.bottom - span.top);
}

void CTrkStrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    CDragStripWnd::mousePressEvent(event);
    return;
  }
  const QPoint content = ContentPoint(event->position().toPoint());
  CTrkObj* entry = m_view.Rows().EntryAtY(content.y());
  // A press below the last row ends here and starts no drag.
  if (!entry) return;
  // A folder toggles at once and the base class is not told, so no resize or move starts from its
  // row. The block pane is asked separately because UpdateScrollRange repaints only this view and
  // its strips.
  if (entry->IsFolder()) {
    entry->ToggleExpanded();
    m_view.UpdateScrollRange();
    if (ITrackViewLink* trackView = m_view.TrackView()) trackView->InvalidatePane();
    return;
  }
  m_pressRow = StripHitRow(HitTest(content.x(), content.y()));
  CDragStripWnd::mousePressEvent(event);
  m_view.Doc().SetCurrentTrack(entry->Track());
  m_view.RefreshCurrentTrack();
}

void CTrkStrip::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QPoint content = ContentPoint(event->position().toPoint());
    const CTrkObj* entry = m_view.Rows().EntryAtY(content.y());
    ITrackViewLink* trackView = m_view.TrackView();
    if (entry && !entry->IsFolder() && trackView) trackView->SelectTrackBlocks(entry->Track(), event->modifiers());
  }
  CDragStripWnd::mouseDoubleClickEvent(event);
}

} // namespace views
