/*
 * Assembles the parameter view from its panes and keeps them in step with the song, the scroll
 * bars and each other. Song messages arrive in OnSongMessage, which repaints what changed and,
 * when the set of rows may differ, queues one rebuild; the rebuild renews the rows and then the
 * vertical range. Horizontal scrolling is done here for the grid and its title bar, while vertical
 * scrolling is handed to the linked track view. Whether m_ownRows is set decides who maintains the
 * rows: this view, or the track view that lent them.
 */
#include "views/ui/strip/CTrkParamView.h"

#include "pluginhost/ui/CParamPaneWnd.h"
#include "song/PositionHandles.h"
#include "views/model/ScrollSteps.h"
#include "views/ui/grid/CColumnTitleBar.h"
#include "views/ui/grid/CTrkParamGrid.h"
#include "views/ui/panel/CTrackPanel.h"
#include "views/ui/strip/CTrkStrip.h"
#include "views/ui/strip/EmbossedText.h"
#include "views/ui/strip/ITrackViewLink.h"
#include "views/ui/strip/StripPictures.h"
#include "widgets/CLevelMeterWnd.h"
#include "widgets/CreateUiFont.h"

#include <QApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

namespace views {
namespace {

const QColor kHeaderLine(219, 219, 219);
/// Track messages whose flags ask for new rows: inserted, deleted, events changed, and bit 1,
/// a changed field of the record's extension (the folder number among them).
constexpr DWORD kRebuildFlags = MPFLAG_EVENTS_CHANGED | MPFLAG_DELETED | MPFLAG_INSERTED | 0x2;

} // namespace

// With trackViewRows null the view makes rows of its own; otherwise it works on the lent ones,
// which must outlive it. Code below goes through m_rows in both cases and tests m_ownRows only
// where the duties differ.
CTrkParamView::CTrkParamView(song::CVelmoDoc& doc, TrackRows* trackViewRows, QWidget* parent)
    : QWidget(parent),
      m_doc(doc),
      m_ownRows(trackViewRows ? nullptr : std::make_unique<TrackRows>()),
      m_rows(trackViewRows ? *trackViewRows : *m_ownRows),
      m_meterRows(m_rows, doc) {
  m_caption = new pluginui::CParamPaneWnd(this, QRect(), false);
  // The grid comes before the title bar and the panel, which are both built on it.
  m_grid = new CTrkParamGrid(doc, m_rows, *this);
  m_titleBar = new CColumnTitleBar(*m_grid);
  m_titleBar->Create(this, kGridX, m_headerHeight - kHeaderCellHeight, 0);
  m_panel = new CTrackPanel(doc, m_grid);
  m_panel->Create(this, QRect(0, 0, kPanelWidth, kPanelHeight));
  m_grid->Create(this, kGridX, m_headerHeight, 100, 100);
  m_meter = new widgets::CLevelMeterWnd(&m_meterRows);
  // The sizes given at creation are provisional; LayoutPanes sets the real ones when the view is
  // resized.
  m_meter->CreateWithScrollBars(this, kMeterX, m_headerHeight, kStripWidth, 0, 0);
  m_strip = new CTrkStrip(*this);
  m_strip->Create(this, kStripX, m_headerHeight, kStripWidth, 0, widgets::CRollWnd::kVertScroll, false);
  // Each strip is wider by a bar's room, which the pane to its right covers.
  m_meter->stackUnder(m_grid);
  // From front to back the order is now grid, meter, strip, so each covers the spare bar room of
  // the pane to its left.
  m_strip->stackUnder(m_meter);
  widgets::CreateUiFont(m_captionFont, 9, this, 700, widgets::kJapaneseUiFace, widgets::kOtherUiFace);
  // Registered last, when all the panes that OnSongMessage touches exist.
  m_doc.AddObserver(this);
}

CTrkParamView::~CTrkParamView() {
  // No song message may reach the view once its panes start to go.
  m_doc.RemoveObserver(this);
  // The panel and the title bar read the grid, and the grid the rows: they go first.
  delete m_panel;
  // Deleting a child takes it off its parent's list, so the QWidget destructor does not delete it
  // again.
  delete m_titleBar;
  delete m_grid;
}

void CTrkParamView::AttachScrollBars(widgets::CScrlBar* horizontal, widgets::CScrlBar* vertical) {
  m_horizontal.Attach(horizontal);
  m_vertical.Attach(vertical);
}

void CTrkParamView::OnInitialUpdate() {
  song::Position first;
  {
    // The lock covers the lookup only and is released before SetCurrentTrack is called.
    song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Shared);
    first = m_doc.FindTrackPosition(1);
  }
  // A song without tracks has no first position; its rows are still built.
  if (first) m_doc.SetCurrentTrack(first);
  RequestRebuild();
  PostRebuild();
}

// Messages are sorted from broad to narrow: a port change can affect any row, a selection change
// only needs repaints, and a data change is followed track by track.
void CTrkParamView::OnSongMessage(const tagMPMSG& message) {
  if (message.guidType == MPMSG_PORTS_CHANGED) {
    m_grid->update();
    m_panel->PostTrackChange(nullptr, nullptr);
    return;
  }
  if (message.eType != MPDATA_TRACK) return;
  if (message.guidType == MPMSG_SELECTION_CHANGED) {
    // Another track became current: the cells that show it.
    m_grid->update();
    m_panel->update();
    return;
  }
  if (message.guidType != MPMSG_DATA_CHANGED) return;
  const song::Position source = song::PositionHandles::Resolve(message.SrcId.dwTrackID);
  const song::Position target = song::PositionHandles::Resolve(message.DstId.dwTrackID);
  // Runs before the rows follow the message, so it repaints the area the track holds in the
  // present arrangement.
  UpdateGridRows(source);
  // The track view rebuilds the rows it keeps.
  if (m_ownRows) {
    m_rows.FollowTrackMessage(message);
    if (message.dwFlags & (kRebuildFlags | kTrackMovedFlag)) RequestRebuild();
  }
  m_panel->PostTrackChange(source, target);
  // Also picks up a request made earlier through RequestRebuild and not yet posted.
  if (m_rebuildRequested) PostRebuild();
}

void CTrkParamView::UpdateGridRows(song::Position track) {
  const RowSpan span = m_rows.TrackRowRect(track);
  // An empty span means there is nothing of the track to repaint.
  if (span.bottom <= span.top) return;
  const int originY = m_grid->GetScrollOrigin().y();
  // Row spans are content pixels: a row from 400 to 480 with the origin at 320 is repainted from
  // window y 80, 80 pixels high.
  m_grid->update(QRect(0, span.top - originY, m_grid->width(), span.bottom - span.top));
}

// Only marks the rows and the view; nothing is rebuilt until PostRebuild has queued the event and
// the event loop delivers it.
void CTrkParamView::RequestRebuild() {
  m_rows.RequestRebuild();
  m_rebuildRequested = true;
}

void CTrkParamView::PostRebuild() {
  // One event at a time is in the queue, so ten track messages in a row cost one rebuild. Qt owns
  // and deletes the posted event.
  if (!m_rebuildPending) {
    m_rebuildPending = true;
    QApplication::postEvent(this, new QEvent(QEvent::Type(kRebuildEvent)));
  }
  // Cleared even when an event was already waiting, since that one will serve this request as
  // well.
  m_rebuildRequested = false;
}

void CTrkParamView::RebuildRows() {
  // Reset first, so a change reported during the rebuild can queue another.
  m_rebuildPending = false;
  m_rows.Rebuild(m_doc);
  UpdateScrollRange();
}

bool CTrkParamView::event(QEvent* event) {
  if (event->type() != kRebuildEvent) return QWidget::event(event);
  RebuildRows();
  return true;
}

void CTrkParamView::UpdateScrollRange() {
  m_vertical.SetRange(0, static_cast<std::uint32_t>(m_rows.ScrollRange()));
  update();
  m_strip->update();
  m_meter->update();
}

void CTrkParamView::ResizeRow(std::int32_t row, std::int32_t delta) {
  if (!m_rows.ResizeRow(row, delta)) return;
  update();
  m_meter->update();
  // The track view is told as well, since row heights have changed.
  if (m_trackView) m_trackView->ResetPaneCache();
}

void CTrkParamView::DropRow(std::int32_t source, std::int32_t y) { m_rows.DropRow(m_doc, source, y); }

void CTrkParamView::SetRowZoom(std::uint8_t zoom) {
  m_rows.SetRowZoom(zoom);
  if (!m_ownRows) {
    // The track view keeps the vertical origin of every pane.
    UpdateScrollRange();
    return;
  }
  // The range is renewed before the position is read, so the origin below comes from the bar as it
  // stands for the new zoom.
  m_vertical.SetRange(0, static_cast<std::uint32_t>(m_rows.ScrollRange()));
  const int originY = static_cast<int>(m_vertical.GetPos()) * kScrollUnit;
  for (widgets::CRollWnd* pane : {static_cast<widgets::CRollWnd*>(m_strip), static_cast<widgets::CRollWnd*>(m_meter),
                                   static_cast<widgets::CRollWnd*>(m_grid)}) {
    // ScrollContents takes a distance, not a target: a pane at 300 that belongs at 240 gets -60.
    // Each pane's own origin is used, so all three end level.
    pane->ScrollContents(0, originY - pane->GetScrollOrigin().y());
    pane->update();
  }
  if (m_trackView) m_trackView->SetPaneOriginY(originY);
  update();
}

void CTrkParamView::ScrollPanes(int dx, int dy) {
  m_strip->ScrollContents(dx, dy);
  m_meter->ScrollContents(dx, dy);
  m_grid->ScrollContents(dx, dy);
}

void CTrkParamView::SetHeaderHeight(int height) {
  m_headerHeight = height;
  // The parameter hides QWidget::height(), hence the explicit this.
  LayoutPanes(width(), this->height());
  m_titleBar->update();
  update();
}

void CTrkParamView::ScrollHorz(int code) {
  const int position = static_cast<int>(m_horizontal.GetPos());
  const ScrollStep step = HorizontalScrollStep(code, position, width(), position * kScrollUnit);
  if (!step.moved) return;
  const auto target = static_cast<std::uint32_t>(step.position);
  // The range grows to hold a target beyond its end, as when the maximum is 40 and the step leads
  // to 45, before the position is set.
  if (target > m_horizontal.Maximum()) m_horizontal.SetRange(0, target);
  m_horizontal.SetPos(target);
  // Measured from the grid's actual origin; the title bar gets the same distance, so headings stay
  // over their columns.
  const int dx = step.position * kScrollUnit - m_grid->GetScrollOrigin().x();
  m_grid->ScrollContents(dx, 0);
  m_titleBar->ScrollContents(dx, 0);
}

void CTrkParamView::ForwardVScroll(int code, int position) {
  // Only a dragged thumb brings its own position; for other codes the track view is left to work
  // out the step. No pane is scrolled here.
  if (code == widgets::kThumbTrack) m_vertical.SetPos(static_cast<std::uint32_t>(position));
  if (m_trackView) m_trackView->ScrollVertical(code, position);
}

void CTrkParamView::OnScrollBar(Qt::Orientation orientation, widgets::ScrollCode code, widgets::CScrlBar& bar) {
  if (orientation == Qt::Horizontal) ScrollHorz(code);
  else ForwardVScroll(code, static_cast<int>(bar.GetPos()));
}

void CTrkParamView::InvalidatePanes() {
  m_titleBar->update();
  update();
  m_grid->update();
  m_strip->update();
  m_meter->update();
}

void CTrkParamView::InvalidateMainPanes() {
  update();
  m_grid->update();
}

// Besides the repaints, the grid looks up its current track again before it is next drawn.
void CTrkParamView::RefreshCurrentTrack() {
  update();
  m_grid->RefindCurrentTrack();
  m_panel->update();
  m_strip->update();
  m_meter->update();
}

void CTrkParamView::UpdateLevelMeter(int value) { m_meter->EnableMetering(value != 0); }

void CTrkParamView::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  // A purely horizontal turn has no vertical part and is left to QWidget.
  if (delta == 0) {
    QWidget::wheelEvent(event);
    return;
  }
  // Only the sign counts, so a delta of 120 and one of 240 both scroll one line. The 0 is a
  // filler, as the position is stored only for a dragged thumb.
  ForwardVScroll(delta > 0 ? widgets::kLineUp : widgets::kLineDown, 0);
  event->accept();
}

void CTrkParamView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutPanes(event->size().width(), event->size().height());
}

void CTrkParamView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::StyleChange && event->type() != QEvent::PaletteChange) return;
  // A new style can change the width of a scroll bar, and with it the room each pane keeps for
  // one.
  LayoutPanes(width(), height());
  InvalidatePanes();
}

// The panel takes the left side at full height. To its right the caption fills the header down to
// the last kHeaderCellHeight pixels, where the title bar sits, so that its lower edge meets the
// grid's top at h. Strip, meter and grid share the remaining cy - h.
void CTrkParamView::LayoutPanes(int cx, int cy) {
  const int h = m_headerHeight;
  m_caption->setGeometry(kStripX, 0, cx - kStripX, h - kHeaderCellHeight);
  m_titleBar->MoveKeepingScrollBar(kGridX, h - kHeaderCellHeight, cx - kGridX, kHeaderCellHeight);
  m_panel->setGeometry(0, 0, kPanelWidth, cy);
  m_strip->MoveKeepingScrollBar(kStripX, h, kStripWidth, cy - h);
  m_meter->MoveKeepingScrollBar(kMeterX, h, kStripWidth, cy - h);
  // The grid ends at the view's right edge, its bar's room beyond it as for every pane.
  m_grid->MoveKeepingScrollBar(kGridX, h, cx - kGridX, cy - h);
}

// Paints only the two header cells above the strip and the meter, which no child pane covers; the
// grid's headings belong to the title bar.
void CTrkParamView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int top = m_headerHeight - kHeaderCellHeight;
  const QRect trk(kStripX, top, kStripWidth, kHeaderCellHeight);
  const QRect lv(kMeterX, top, kStripWidth, kHeaderCellHeight);
  const QImage& cell = StripPicture(kCellPicture);
  painter.drawImage(trk.topLeft(), cell);
  painter.drawImage(lv.topLeft(), cell);
  // Drawn after both cell pictures, as the second one would cover this dividing line.
  painter.fillRect(QRect(kMeterX, top, 1, kHeaderCellHeight), kHeaderLine);
  painter.setFont(m_captionFont);
  DrawEmbossedText(painter, QStringLiteral("Trk"), trk);
  DrawEmbossedText(painter, QStringLiteral("Lv"), lv);
}

} // namespace views
