// The video control's window: drawing, the context menu and its commands, the view modes,
// keys and clicks, and the two timers.
#include "controls/video/CNerbVideo.h"

#include "controls/video/VideoLayout.h"

#include <QMenu>
#include <QPainter>

namespace video {

namespace {

/// The menu's items in their order: text, command and the view mode it chooses (-1: none).
struct MenuItem {
  // The ampersand marks the letter that chooses the item from the keyboard.
  const char* text;
  int command;
  int mode;
};
// Both BuildContextMenu and OnCommand read this table, which keeps an item's command and its view
// mode together.
constexpr MenuItem kSizeItems[] = {
    {"&Double Size", kCommandDoubleSize, kDoubleSize},
    {"&Actual Size", kCommandActualSize, kActualSize},
    {"&Full Screen", kCommandFullScreen, kFullScreen},
    {"&Fit to Window", kCommandFitToWindow, kFitToWindow},
};

} // namespace

void CNerbVideo::Draw(QPainter& painter, const QRect& bounds, bool fullScreen) {
  // OnCommand holds the same lock while it changes the view mode or the mirroring, so neither
  // changes in the middle of a drawing.
  sys::CriticalSectionLock hold(m_follower.GraphLock());
  const bool loading = m_follower.Loading();
  const char* message = ClipviewString(loading && !m_source.empty() ? kStringLoading : kStringNotLoaded);
  painter.fillRect(bounds, QColor(m_background.red, m_background.green, m_background.blue));
  const auto drawMessage = [&] {
    painter.setPen(Qt::black);
    painter.drawText(bounds, Qt::AlignCenter | Qt::TextSingleLine, QString::fromUtf8(message));
  };
  if (QtClipMedia* media = Media()) {
    // A loaded clip may not have delivered a frame yet; the message stands in until it does.
    if (media->Frame().isNull()) {
      drawMessage();
      return;
    }
    // Full screen stretches the frame over the whole bounds; only the other modes take the clip's
    // own size into account.
    const QRect target = fullScreen ? bounds : VideoDestination(m_viewMode, bounds, media->NativeSize());
    painter.drawImage(target, media->Frame());
    return;
  }
  if (!loading) return;
  drawMessage();
  // Below zero no count is running, so the message appears without its bar.
  if (m_progress < 0) return;
  painter.fillRect(ProgressTrack(bounds), Qt::gray);
  painter.fillRect(ProgressFill(bounds, ProgressPercent(m_progress)), Qt::black);
}

std::unique_ptr<QMenu> CNerbVideo::BuildContextMenu() {
  if (!Media() || m_follower.Loading()) return nullptr;
  auto menu = std::make_unique<QMenu>();
  for (const MenuItem& item : kSizeItems) {
    QAction* action = menu->addAction(QString::fromUtf8(item.text));
    action->setData(item.command);
    // With contextMenu at 0 the size items stay visible but grey and unticked, while the mirror
    // item below can still be used.
    action->setEnabled(m_contextMenu != 0);
    action->setCheckable(m_contextMenu != 0);
    action->setChecked(m_contextMenu != 0 && m_viewMode == item.mode);
  }
  menu->addSeparator();
  QAction* mirror = menu->addAction(QStringLiteral("&Mirror Image"));
  mirror->setData(kCommandMirror);
  mirror->setCheckable(true);
  mirror->setChecked(Mirrored());
  return menu;
}

void CNerbVideo::OnContextMenu(const QPoint& globalPosition) {
  std::unique_ptr<QMenu> built = BuildContextMenu();
  if (!built) return;
  // popup returns at once, so the menu must outlive this method: it is released to the window as
  // its parent and deletes itself on closing.
  QMenu* menu = built.release();
  menu->setParent(m_window, Qt::Popup);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // The window is the connection's context, so no command arrives once it is destroyed.
  QObject::connect(menu, &QMenu::triggered, m_window, [this](QAction* action) { OnCommand(action->data().toInt()); });
  menu->popup(globalPosition);
}

void CNerbVideo::OnCommand(int command) {
  sys::CriticalSectionLock hold(m_follower.GraphLock());
  for (const MenuItem& item : kSizeItems) {
    if (item.command != command) continue;
    m_viewMode = item.mode;
    ApplyViewMode();
    return;
  }
  if (command == kCommandMirror && m_media) {
    m_media->ToggleMirror();
    Redraw();
  }
}

void CNerbVideo::ApplyViewMode() {
  // Without a clip the chosen mode just stays in m_viewMode, and OnClipLoadEnded applies it later.
  if (!m_window || !Media()) return;
  if (m_viewMode == kFullScreen) {
    if (!m_fullScreen) m_fullScreen = std::make_unique<FullScreenVideoWindow>(*this);
    m_fullScreen->showFullScreen();
  } else {
    m_fullScreen.reset();
  }
  Redraw();
}

// Falls back to fitting the window, whatever mode was chosen before full screen.
void CNerbVideo::OnLeaveFullScreen() {
  if (m_viewMode != kFullScreen) return;
  m_viewMode = kFitToWindow;
  ApplyViewMode();
}

void CNerbVideo::OnLeftRelease() {
  if (m_sink) m_sink->Select(static_cast<IMPTimeSink*>(this));
}

void CNerbVideo::OnResized() { ApplyViewMode(); }

// The timer stops itself at its first tick after the load, and -1 hides the bar again.
void CNerbVideo::OnProgressTimer() {
  if (m_follower.Loading()) {
    Redraw();
    ++m_progress;
    return;
  }
  if (m_window) m_window->ProgressTimer().stop();
  m_progress = -1;
}

void CNerbVideo::OnMoveWatch() {
  if (!m_window) return;
  // Qt sends a widget no move event when only its ancestor moves, so the position on the screen is
  // compared at each tick.
  const QRect now(m_window->mapToGlobal(QPoint(0, 0)), m_window->size());
  if (now == m_watchedRect) return;
  m_watchedRect = now;
  Redraw();
}

} // namespace video
