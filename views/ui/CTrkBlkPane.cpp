/*
 * Paints the tracks as bands of blocks, forwards mouse moves and tool choices, and follows the
 * song through queued refreshes. A song notification marks the rows stale if need be and goes to
 * m_refresh; the posted message comes back through event(), where the rows are rebuilt before the
 * queue is applied. m_refresh also caches where drawing walks began, so whatever moves the view
 * left, to other heights or to a new zoom has to empty that cache. Settings are loaded on
 * construction and saved on destruction.
 */
#include "views/ui/CTrkBlkPane.h"

#include "views/ui/controls/CInPlaceEdit.h"
#include "platform/qtwindow/WindowHandle.h"
#include "platform/registry/Profile.h"
#include "song/CVelmoDoc.h"
#include "views/model/BlockPaneSettings.h"
#include "views/model/TrackRows.h"
#include "views/ui/BlockPanePainter.h"
#include "views/ui/CBlkDoc.h"
#include "views/ui/ColorRef.h"
#include "views/ui/ITrackViewFrame.h"
#include "views/ui/PaneColours.h"
#include "widgets/CDragTracker.h"
#include "widgets/CreateUiFont.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cstdio>

namespace views {

namespace {

constexpr int kNameFontPoints = 9;
constexpr int kNameFontWeight = 700;
/// The tool code of each frame tool command (arrow, pencil, eraser, scissors, glue, audition).
constexpr DWORD kToolCodes[kToolCount] = {0, 1, 2, 3, 4, 6};
constexpr DWORD kAuditionCode = 6;

} // namespace

CTrkBlkPane::CTrkBlkPane(CBlkDoc* blockDoc, song::CVelmoDoc& song, TrackRows& rows,
                         IBlockPaneOwner& owner, ITrackViewFrame* frame, QWidget* parent)
    : CEditRollWnd(blockDoc, song, parent),
      m_song(song),
      m_rows(rows),
      m_owner(owner),
      m_frame(frame),
      m_refresh(song, rows, TimeLine(), *this),
      m_songTransport(song) {
  CEditRollWnd::SetTicksPerPixel(64);
  const BlockPaneSettings settings = LoadBlockPaneSettings(registry::Profile());
  SetGridCode(settings.grid);
  SetBackgroundColour(FromColorRef(settings.background));
  SetScrollLock(settings.scrollLock);
  widgets::CreateUiFont(m_nameFont, kNameFontPoints, this, kNameFontWeight, widgets::kJapaneseUiFace,
                        widgets::kOtherUiFace);
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  setAcceptDrops(true);
  // The order is that of the tool indexes: SelectTool and SetAuditionTransport both count on the
  // audition tool being at 5.
  m_tools = {std::make_unique<CArrowTool>(*this), std::make_unique<CPenTool>(*this),
             std::make_unique<CEraserTool>(*this), std::make_unique<CScissorsTool>(*this),
             std::make_unique<CGlueTool>(*this),
             std::make_unique<CPickTool>(*this, song, m_songTransport)};
}

CTrkBlkPane::~CTrkBlkPane() {
  // An audition still playing stops and gives the blocks and tracks their mutes back.
  if (m_pickDone) EndPickLoop(false);
  registry::Profile profile;
  SaveBlockPaneSettings(profile, {GridCode(), ToColorRef(BackgroundColour()), ScrollLock()});
}

// ---- Following the song -----------------------------------------------------------------------

int CTrkBlkPane::OnSongChanged(const tagMPMSG& message) {
  // A track inserted, deleted or changed may change the rows; they are rebuilt with the
  // refresh, outside the sender's lock. A track the song let go leaves them at once.
  if (message.guidType == MPMSG_DATA_CHANGED && message.eType == MPDATA_TRACK) m_rowsStale = true;
  m_rows.FollowTrackMessage(message);
  return m_refresh.OnSongChanged(message);
}

bool CTrkBlkPane::PostRefresh() {
  // The message goes to this widget itself and arrives in event() as a MessageEvent, after the
  // sender of the notification has returned.
  return sys::PostMessage(qtwindow::HandleOf(this), kMsgBlockPaneRefresh, 0, 0);
}

void CTrkBlkPane::Repaint(const RECT& area) {
  // The area's right and bottom are exclusive while QRect's corners are inclusive: 0, 0, 10, 5
  // becomes 10 by 5 pixels.
  update(QRect(QPoint(area.left, area.top), QPoint(area.right - 1, area.bottom - 1)));
}

void CTrkBlkPane::ApplyRefresh() {
  if (m_rowsStale) {
    // Cleared before the rebuild, so a track message that comes in meanwhile marks the rows stale
    // again.
    m_rowsStale = false;
    m_rows.RequestRebuild();
    m_rows.Rebuild(m_song);
    m_owner.RowsRebuilt();
  }
  // Comes after the rebuild, so the queued records are applied to the current rows.
  m_refresh.ApplyQueue();
}

bool CTrkBlkPane::event(QEvent* event) {
  if (event->type() == qtwindow::MessageEvent::EventType()) {
    auto* message = static_cast<qtwindow::MessageEvent*>(event);
    if (message->message == kMsgBlockPaneRefresh) {
      ApplyRefresh();
      return true;
    }
  }
  return CEditRollWnd::event(event);
}

void CTrkBlkPane::RebuildAll() {
  ForwardSnappedPosition(0);
  m_refresh.RebuildAll();
  m_owner.UpdateHorizontalRange();
}

void CTrkBlkPane::ForwardSnappedPosition(int command) {
  if (command < 0 || command >= kToolCount) return;
  // Sends the tool's code, for instance 6 for command 5. The current tool doesn't change here;
  // SelectTool does that when it is given the code.
  if (BlockDoc()) BlockDoc()->ViewSignal(static_cast<BYTE>(kToolCodes[command]));
}

void CTrkBlkPane::SelectTool(DWORD code) {
  // Codes 1 to 4 equal their tool indexes, 6 stands for index 5, and any other code, 5 included,
  // selects the arrow.
  if (code >= 1 && code <= 4) CEditRollWnd::SelectTool(static_cast<int>(code));
  else CEditRollWnd::SelectTool(code == kAuditionCode ? 5 : 0);
  ShowToolCursor();
}

void CTrkBlkPane::SetAuditionTransport(IAuditionTransport* transport) {
  // Replaces the whole audition tool instead of altering it. Null brings back the song's own
  // transport.
  m_tools[5] = std::make_unique<CPickTool>(*this, m_song, transport ? *transport : m_songTransport);
}

// ---- Cache and geometry -----------------------------------------------------------------------

void CTrkBlkPane::ResetPaneCache() {
  m_refresh.ClearDrawCache();
  update();
}

void CTrkBlkPane::SetHighlightAndRedraw(COLORREF colour) { SetBackgroundColour(FromColorRef(colour)); }

void CTrkBlkPane::SetTicksPerPixel(std::uint16_t ticksPerPixel) {
  // Needed here because the base class scrolls through CDropRollWnd directly and so bypasses this
  // class's ScrollContents, which would otherwise empty the cache.
  m_refresh.ClearDrawCache();
  CEditRollWnd::SetTicksPerPixel(ticksPerPixel);
}

void CTrkBlkPane::SetPosition(std::int32_t tick) {
  // A step back in the song may scroll the view left, and that scroll bypasses ScrollContents too.
  if (tick < TimeLine().PositionTick()) m_refresh.ClearDrawCache();
  CEditRollWnd::SetPosition(tick);
}

void CTrkBlkPane::ScrollContents(int dx, int dy) {
  // The cache holds where walks began; a walk further left or at other heights starts anew.
  if (dx < 0 || dy != 0) m_refresh.ClearDrawCache();
  CEditRollWnd::ScrollContents(dx, dy);
  // Read after the base class has scrolled, so m_refresh gets the origin actually reached.
  m_refresh.SetScrollY(GetScrollOrigin().y());
}

void CTrkBlkPane::SelectRange(int x, int y, int mode) {
  CEditRollWnd::SelectRange(x, y, mode);
  // The range covers every row, and the client below them.
  if (mode == kRangeStart) SetSelectionBottom(height() + m_rows.VisibleHeight());
}

void CTrkBlkPane::resizeEvent(QResizeEvent* event) {
  CEditRollWnd::resizeEvent(event);
  // The base class passes just the width to the time line; m_refresh needs the height as well.
  m_refresh.SetClientSize(width(), height());
  m_refresh.ClearDrawCache();
}

void CTrkBlkPane::AutoScroll(std::uint32_t directions) {
  sys::SendMessage(qtwindow::HandleOf(parentWidget()), pluginclients::kMsgViewNotify, 0,
                   static_cast<LPARAM>(directions));
}

// ---- Mouse ------------------------------------------------------------------------------------

void CTrkBlkPane::ShowPositionText(std::int32_t tick) {
  DWORD measure = 0, beat = 0, ticks = 0;
  // Without a block document, or when the tick can't be converted, the old text stays.
  if (!BlockDoc() || !BlockDoc()->TimeToMeasure(tick, MPTIME_MUSIC, 0, measure, beat, ticks)) return;
  // Three ints of up to 11 characters, two colons and the terminator need 36 bytes.
  char text[48];
  std::snprintf(text, sizeof text, "%d:%d:%d", static_cast<int>(measure), static_cast<int>(beat),
                static_cast<int>(ticks));
  BlockDoc()->StatusText(kPositionStatusPane, text);
}

void CTrkBlkPane::mouseMoveEvent(QMouseEvent* event) {
  // The second move with the button held starts the drag that the arrow waits for.
  if (m_waitDrag) {
    if (++m_waitMoves == 2) EndWaitDrag(true);
    return;
  }
  ShowPositionText(SnapToGrid(XToTick(event->position().toPoint().x() + GetScrollOrigin().x())));
  CEditRollWnd::mouseMoveEvent(event);
}

void CTrkBlkPane::contextMenuEvent(QContextMenuEvent* event) {
  if (!m_frame) return;
  const QPoint origin = GetScrollOrigin();
  // The row and tick are set before the menu opens and withdrawn after SendCommand has returned,
  // so they hold for as long as the command is being sent.
  m_owner.SetContext(m_rows.RowAtY(event->pos().y() + origin.y(), true),
                     SnapToGrid(XToTick(event->pos().x() + origin.x())));
  // A command of 0 means that nothing is to be sent.
  if (const int command = m_frame->TrackContextMenu(event->globalPos())) m_frame->SendCommand(command);
  m_owner.SetContext(-1, -1);
}

// ---- Painting ---------------------------------------------------------------------------------

void CTrkBlkPane::DrawMeasureLines(QPainter& painter, const QRect& clip) const {
  const int scrollX = GetScrollOrigin().x();
  // Starts at the measure that holds the clip's left edge. Its own line may lie left of the clip,
  // which is why x is tested against both edges.
  song::MusicalPosition at = m_song.TickToMeasure(XToTick(clip.left() + scrollX));
  painter.setPen(FromColorRef(kMeasureLineColour));
  for (;; ++at.measure) {
    const std::int32_t start = m_song.MeasureToTick({at.measure, 1, 0});
    const int x = TickToX(start) - scrollX;
    if (x > clip.right()) return;
    if (x >= clip.left()) painter.drawLine(x, clip.top(), x, clip.bottom());
  }
}

void CTrkBlkPane::DrawRows(QPainter& painter, const QRect& clip, BlockPanePainter& blocks) const {
  const int scrollX = GetScrollOrigin().x();
  const int scrollY = GetScrollOrigin().y();
  BlockBand band;
  band.left = clip.left();
  // QRect::right() is the last pixel inside the clip; the band wants the edge after it, and
  // rightTick below follows the same rule.
  band.right = clip.right() + 1;
  band.leftTick = XToTick(clip.left() + scrollX);
  band.rightTick = XToTick(clip.right() + 1 + scrollX);
  const QColor rowLine = FromColorRef(kRowLineColour);
  m_rows.ForEachVisible([&](CTrkObj& row, std::int32_t, std::int32_t contentTop) {
    const int top = contentTop - scrollY;
    // Returning false ends the walk. Rows come from top to bottom, so none after this one can
    // reach the clip.
    if (top > clip.bottom()) return false;
    const int bottom = top + row.Height();
    // This row lies wholly above the clip; returning true goes on to the next.
    if (bottom <= clip.top()) return true;
    // The separator is the row's last line; the blocks fill the band above it.
    painter.setPen(rowLine);
    painter.drawLine(clip.left(), bottom - 1, clip.right(), bottom - 1);
    // A row without a track gets its separator and no blocks. With a top of 40 and a height of 20,
    // the separator is at 59 and the band runs from 40 to 59.
    if (const song::Position track = row.Track()) {
      band.top = top;
      band.bottom = bottom - 1;
      blocks.DrawTrack(track, band);
    }
    return true;
  });
}

void CTrkBlkPane::Draw(QPainter& painter, const QRect& clip) {
  const int left = clip.left() + GetScrollOrigin().x();
  // A paint that begins further left than the last one needs walks that start earlier than the
  // cached ones. m_paintOrigin is in content pixels, so scrolling counts as well.
  if (left < m_paintOrigin) m_refresh.ClearDrawCache();
  m_paintOrigin = left;
  DrawMeasureLines(painter, clip);
  {
    // The shared lock is held while the tracks are counted and drawn, so they can't change in
    // between, and is released before the overlays.
    song::SongLockHold hold(m_song.Lock(), song::CSongLock::Shared);
    if (m_song.GetTrackCount() != 0) {
      BlockPanePainter blocks(painter, m_song, m_refresh, TimeLine(), *this, m_nameFont);
      DrawRows(painter, clip, blocks);
    }
  }
  // Has to come last, because the position line and the selection invert the blocks and lines
  // painted above.
  CEditRollWnd::Draw(painter, clip);
}

} // namespace views
