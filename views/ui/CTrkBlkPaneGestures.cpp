// The block pane's mouse gestures: a left press goes to the current tool; the wait for a drag
// and the rubber band follow the mouse as gestures of the pane and end in the tool's next step.
#include "views/ui/CTrkBlkPane.h"

#include "song/CSongLock.h"
#include "views/ui/ITrackViewFrame.h"
#include "views/ui/PaneCursors.h"
#include "views/ui/clipboard/CSongDropTarget.h"
#include "widgets/CDragTracker.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace views {

namespace {

/// The frame's command that starts the wave editor on the selected audio block.
constexpr int kWaveEditorCommand = 33110;

/// How often the audition's cursor blinks.
constexpr int kPickBlinkMs = 250;

/// Rubber-band tracker flags: every direction scrolls.
constexpr UINT kBandDirections = widgets::CDragTracker::kLeft | widgets::CDragTracker::kRight |
                                 widgets::CDragTracker::kUp | widgets::CDragTracker::kDown;

} // namespace

void CTrkBlkPane::mousePressEvent(QMouseEvent* event) {
  if (m_pickDone) {
    // While an audition plays, a left click ends it and a right click starts it again.
    if (event->button() == Qt::LeftButton) EndPickLoop(true);
    else if (event->button() == Qt::RightButton && m_pickRelocate) m_pickRelocate();
    return;
  }
  if (m_waitDrag && event->button() == Qt::RightButton) return EndWaitDrag(false);
  if (event->button() != Qt::LeftButton || m_waitDrag || (m_tracker && m_tracker->Tracking()))
    return CEditRollWnd::mousePressEvent(event);
  if (m_rename) EndRename();
  const int tool = CurrentTool();
  if (tool < 0 || tool >= static_cast<int>(m_tools.size()) || !m_tools[tool]) return;
  m_press = event->position().toPoint();
  m_tools[tool]->OnButtonDown(KeyStateOf(event->modifiers()), m_press.x(), m_press.y());
}

void CTrkBlkPane::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_frame || m_pickDone) return;
  const QPoint at = event->position().toPoint();
  const std::optional<BlockHit> hit = HitTest(KeyStateOf(event->modifiers()), at.x(), at.y());
  if (!hit || !hit->block) return;
  // The wave editor opens the first selected audio block's file: the block clicked is made
  // selected when the first click's tool left it unselected.
  if (!m_song.IsBlockSelected(hit->block)) SelectItem(*hit, 0);
  song::SongTrackInfo track;
  {
    const song::SongLockHold hold(m_song.Lock(), song::CSongLock::Shared);
    if (!m_song.GetTrackInfo(hit->track, track)) return;
  }
  if (track.kind == song::kTrackKindMidi) m_frame->ReopenPluginWindow();
  else if (track.kind == song::kTrackKindAudio) m_frame->SendCommand(kWaveEditorCommand);
}

void CTrkBlkPane::mouseReleaseEvent(QMouseEvent* event) {
  if (m_pickDone) return;
  if (m_waitDrag && event->button() == Qt::LeftButton) return EndWaitDrag(false);
  CEditRollWnd::mouseReleaseEvent(event);
}

void CTrkBlkPane::keyPressEvent(QKeyEvent* event) {
  if (m_waitDrag) {
    // Keys are swallowed while the drag is undecided; Esc decides against it.
    if (event->key() == Qt::Key_Escape) EndWaitDrag(false);
    return;
  }
  CEditRollWnd::keyPressEvent(event);
}

void CTrkBlkPane::WaitDragStart(std::function<void(bool moved)> done) {
  m_waitDrag = std::move(done);
  m_waitMoves = 0;
}

void CTrkBlkPane::EndWaitDrag(bool moved) {
  std::function<void(bool)> done = std::move(m_waitDrag);
  m_waitDrag = nullptr;
  if (done) done(moved);
}

void CTrkBlkPane::ClearBand() {
  if (m_band.left < 0) return;
  m_band = {-1, -1, -1, -1};
  OnDragLeave();
}

void CTrkBlkPane::RunBand(std::function<void(bool completed)> done) {
  const QPoint origin = GetScrollOrigin();
  const QPoint start = m_press + origin;
  m_band = {start.x(), start.y(), start.x(), start.y()};
  m_tracker = std::make_unique<widgets::CDragTracker>(
      this, rect(), kBandDirections, [this](UINT outside) { AutoScroll(outside); },
      [this, start](int x, int y) {
        const QPoint end = QPoint(x, y) + GetScrollOrigin();
        m_band = {std::min(start.x(), end.x()), std::min(start.y(), end.y()),
                  std::max(start.x(), end.x()), std::max(start.y(), end.y())};
        SetFeedback({m_band});
      });
  m_tracker->Track([this, done = std::move(done)](int result) {
    done(result == 1 && m_band.right > m_band.left && m_band.bottom > m_band.top);
  });
}

void CTrkBlkPane::ApplyBand() { SelectBlocksIn(m_band); }

void CTrkBlkPane::RunPickLoop(std::function<void()> relocate, std::function<void(bool)> done) {
  m_pickRelocate = std::move(relocate);
  m_pickDone = std::move(done);
  grabMouse();
  if (!m_blink) {
    m_blink = new QTimer(this);
    m_blink->setInterval(kPickBlinkMs);
    connect(m_blink, &QTimer::timeout, this, [this] {
      // The loop ends when the mouse went elsewhere.
      if (QWidget::mouseGrabber() != this) return EndPickLoop(false);
      m_blinkShown = !m_blinkShown;
      setCursor(ToolCursor(m_blinkShown ? kAuditionBlinkCursor : kAuditionCursor));
    });
  }
  m_blinkShown = false;
  m_blink->start();
}

void CTrkBlkPane::EndPickLoop(bool leftClick) {
  std::function<void(bool)> done = std::move(m_pickDone);
  m_pickDone = nullptr;
  m_pickRelocate = nullptr;
  if (m_blink) m_blink->stop();
  releaseMouse();
  ShowToolCursor();
  if (done) done(leftClick);
}

void CTrkBlkPane::ShowToolCursor() {
  const int tool = CurrentTool();
  const int id = tool > 0 && tool < static_cast<int>(m_tools.size()) && m_tools[tool] ? m_tools[tool]->Cursor() : 0;
  if (id) setCursor(ToolCursor(id));
  else unsetCursor();
}

} // namespace views
