/*
 * Lists, activates, arranges, closes, hides and shows the plug-in windows that belong to the
 * songs. Most commands start from SongFrames, which asks the attached window host afresh, so menu
 * numbers and remembered places are positions in the list at that moment. On a song change
 * CurrentSongChanged records the old song's active window before the hints hide it, and
 * OnPluginFrameActivated later consumes that record. Until Attach provides a host, the song's
 * window list is empty and the hints do nothing.
 */
#include "app/ui/FramePluginWindows.h"

#include "app/ui/CommandDispatcher.h"
#include "app/ui/PluginMenus.h"
#include "app/ui/WindowArrangement.h"
#include "app/ui/dialogs/CWindowListDlg.h"
#include "pluginhost/CPluginTable.h"
#include "pluginhost/ui/CPluginFrame.h"
#include "pluginhost/ui/CPluginView.h"
#include "pluginhost/ui/PluginWindows.h"
#include "song/CVelmoDoc.h"

#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace app {

namespace {

constexpr int kNumberedEntries = 9;
// The command after the nine numbered entries: 32830 + 9 = 32839.
constexpr std::uint16_t kFrameWindowOthers = kFrameWindowFirst + kNumberedEntries;
constexpr std::uint16_t kCascadeCommand = 57650;
constexpr std::uint16_t kTileHorizontallyCommand = 57651;
constexpr std::uint16_t kTileVerticallyCommand = 57652;
constexpr std::uint16_t kCloseAllCommand = 33061;

/// A window's frame around its client area (none before the window system placed it).
QMargins FrameMarginsOf(const QWidget& window) {
  return window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
}

/// Puts `window`, frame included, on `outer`.
void Place(QWidget& window, const QRect& outer) {
  // move places the outer frame but resize sets the client area, so the margins come off the size.
  // An 800 x 600 target with margins of 8 left, right and bottom and 31 on top gives a client area
  // of 784 x 561.
  window.move(outer.topLeft());
  window.resize(outer.size().shrunkBy(FrameMarginsOf(window)));
}

} // namespace

FramePluginWindows::FramePluginWindows(Context context, CommandDispatcher& commands)
    : m_context(std::move(context)) {
  // The handlers keep `this`, so the object must stay in place and alive while the dispatcher can
  // call them.
  commands.On(kFrameWindowFirst, kFrameWindowOthers - 1, [this](std::uint16_t command) {
    const std::vector<pluginui::CPluginFrame*> frames = SongFrames();
    const std::size_t index = command - kFrameWindowFirst;
    // 32832 means index 2, the third window. The list may have shrunk since the menu was filled,
    // so an index past its end is ignored.
    if (index < frames.size()) Activate(frames[index]);
  });
  commands.On(kFrameWindowOthers, [this](std::uint16_t) { ShowOthers(); });
  commands.On(kCascadeCommand, kTileVerticallyCommand, [this](std::uint16_t command) { Arrange(command); });
  commands.On(kCloseAllCommand, [this](std::uint16_t) {
    // SongFrames returns its own vector, so a window leaving the host's list as it closes does not
    // disturb this loop.
    for (pluginui::CPluginFrame* frame : SongFrames()) frame->close();
  });
  commands.On(kHelpCommand, [this](std::uint16_t) {
    if (!m_context.song()) return;
    if (pluginui::CPluginFrame* frame =
            pluginui::PluginWindows::PluginFrameAround(QApplication::activeWindow()))
      frame->ShowActiveViewHelp();
  });
}

pluginui::PluginWindowHooks FramePluginWindows::Hooks() {
  // Plug-in windows may outlive the frame (they close with their plug-ins): once the frame is
  // gone their hooks do nothing.
  const QPointer<QWidget> frame = m_context.frame;
  pluginui::PluginWindowHooks hooks;
  // The guard on `frame` comes first, before `m_context` is reached through `this`. S_OK tells the
  // page that the key ran a command; S_FALSE leaves the key to it.
  hooks.frameAccelerator = [this, frame](MSG* message) -> HRESULT {
    return frame && message && m_context.translateKey(*message) == 1 ? S_OK : S_FALSE;
  };
  hooks.windowClosed = [this, frame](pluginhost::CPluginTable& entry) {
    if (frame) OnWindowClosed(entry);
  };
  return hooks;
}

std::vector<pluginui::CPluginFrame*> FramePluginWindows::SongFrames() const {
  song::CVelmoDoc* doc = m_context.song();
  // No host, no current song and a song without a plug-in manager all count as having no windows.
  if (!m_windows || !doc || !doc->PluginManager()) return {};
  return m_windows->FramesOf(doc->PluginManager());
}

void FramePluginWindows::UpdateWindowList(QMenu* windowMenu, const pluginui::CPluginFrame* leaveOut) {
  std::vector<QString> titles;
  for (pluginui::CPluginFrame* frame : SongFrames())
    if (frame != leaveOut) titles.push_back(frame->windowTitle());
  app::UpdateWindowList(windowMenu, titles, kFrameWindowFirst, kSongWindowFirst);
}

void FramePluginWindows::SetWindowMenu(QMenu* windowMenu) { m_windowMenu = windowMenu; }

void FramePluginWindows::ShowCurrentSongWindows() {
  if (!m_windows) return;
  song::CVelmoDoc* current = m_context.song();
  // The other songs' windows are hidden before the current song's are shown.
  for (song::CVelmoDoc* doc : m_context.songs())
    if (doc != current && doc->PluginManager())
      m_windows->BroadcastHint(pluginui::kHintHideWithMain, doc->PluginManager());
  if (current && current->PluginManager())
    m_windows->BroadcastHint(pluginui::kHintShowWithMain, current->PluginManager());
}

void FramePluginWindows::CurrentSongChanged(song::CVelmoDoc* previous) {
  // Songs that closed remember nothing (a new song may come to their address).
  const std::vector<song::CVelmoDoc*> songs = m_context.songs();
  // The cleanup comes before anything new is recorded, and compares addresses without following
  // them, since a closed song's pointer is no longer valid.
  std::erase_if(m_toReactivate, [&songs](const auto& entry) {
    return std::find(songs.begin(), songs.end(), entry.first) == songs.end();
  });
  // `previous` may already be closed, so it is used only after it was found among the open songs.
  if (previous && std::find(songs.begin(), songs.end(), previous) != songs.end())
    RememberPluginFrame(previous, QApplication::activeWindow());
  ShowCurrentSongWindows();
}

void FramePluginWindows::RememberPluginFrame(const song::CVelmoDoc* song, const QWidget* active) {
  // Places count from 1 so that 0 can mean none of the song's windows was active: the third
  // window, index 2, is stored as 3.
  int place = 0;
  if (m_windows && song && song->PluginManager()) {
    const std::vector<pluginui::CPluginFrame*> frames = m_windows->FramesOf(song->PluginManager());
    for (std::size_t i = 0; i < frames.size(); ++i)
      if (frames[i] == active) place = static_cast<int>(i) + 1;
  }
  m_toReactivate[song] = place;
}

void FramePluginWindows::OnPluginFrameActivated() {
  const auto showBars = [this] {
    if (m_context.showFloatingBars) m_context.showFloatingBars();
  };
  // -1 means nothing was remembered for this song, which differs from a remembered 0.
  int place = -1;
  if (const auto found = m_toReactivate.find(m_context.song()); found != m_toReactivate.end()) {
    place = found->second;
    // The record is used up here, even if one of the returns below is taken, so it cannot pull a
    // window forward a second time.
    m_toReactivate.erase(found);
  }
  QWidget* active = QApplication::activeWindow();
  // Something other than the main frame or a plug-in window is active, such as a dialog, so no
  // window is raised over it.
  if (active != m_context.frame && !pluginui::PluginWindows::PluginFrameAround(active)) {
    showBars();
    return;
  }
  // The main frame is raised first so that the plug-in window activated below ends up above it.
  if (m_context.frame && m_context.frame->isVisible()) m_context.frame->raise();
  if (place < 0) {
    showBars();
    return;
  }
  const std::vector<pluginui::CPluginFrame*> frames = SongFrames();
  // The place may exceed the list if windows closed since it was recorded.
  if (place == 0 || place > static_cast<int>(frames.size())) return;
  pluginui::CPluginFrame* frame = frames[static_cast<std::size_t>(place - 1)];
  if (!frame->isMinimized()) Activate(frame);
}

void FramePluginWindows::Activate(pluginui::CPluginFrame* frame) {
  if (m_windows && frame && frame->Entry()) m_windows->ActivatePluginWindow(*frame->Entry());
}

void FramePluginWindows::OnWindowClosed(pluginhost::CPluginTable& entry) {
  // The closing frame still lives until its close completes, so it is left out here.
  if (m_windowMenu && m_windows) UpdateWindowList(m_windowMenu, m_windows->FrameOf(entry));
}

void FramePluginWindows::Arrange(std::uint16_t command) {
  if (!m_context.song() || !m_context.frame) return;
  const std::vector<pluginui::CPluginFrame*> frames = SongFrames();
  const QScreen* screen = m_context.frame->screen();
  if (!screen) return;
  // The rectangles are computed from the size alone, starting at 0,0, and then moved to the work
  // area's corner, which is elsewhere on a second screen or beside a task bar.
  const QRect workArea = screen->availableGeometry();
  const auto pinned = static_cast<int>(frames.size());
  std::vector<QRect> rects;
  if (command == kCascadeCommand) {
    // The steps follow a plug-in window's frame (the main frame may be hidden).
    const QMargins margins = FrameMarginsOf(frames.empty() ? *m_context.frame : *frames.front());
    // The third value is the caption height, taken as the top margin less the border: 31 - 8 = 23.
    rects = CascadeRects(workArea.size(), pinned, {margins.left(), margins.bottom(), margins.top() - margins.bottom()});
    // The plug-in windows in order, the frame last.
    for (int n = 0; n < pinned; ++n) Place(*frames[n], rects[n].translated(workArea.topLeft()));
    // The main frame takes the last rectangle: with three plug-in windows they use 0 to 2 and it
    // gets 3. Even without plug-in windows the list must hold one.
    Place(*m_context.frame, rects.back().translated(workArea.topLeft()));
    return;
  }
  rects = TileRects(workArea.size(), pinned, command == kTileHorizontallyCommand);
  // Tiling gives the main frame the first rectangle, so plug-in window n takes n + 1 and the list
  // needs one entry more than there are plug-in windows.
  Place(*m_context.frame, rects.front().translated(workArea.topLeft()));
  for (int n = 0; n < pinned; ++n) Place(*frames[n], rects[n + 1].translated(workArea.topLeft()));
}

void FramePluginWindows::ShowOthers() {
  // Guarded: a frame may close while the dialog is up.
  std::vector<QPointer<pluginui::CPluginFrame>> frames;
  QStringList names;
  for (pluginui::CPluginFrame* frame : SongFrames()) {
    // `frames` and `names` grow together, so the row chosen in the dialog is also the index into
    // `frames`.
    frames.emplace_back(frame);
    names << frame->windowTitle();
  }
  CWindowListDlg dialog(names, -1, m_context.frame);
  if (dialog.exec() != QDialog::Accepted || dialog.Selected() < 0) return;
  // The guarded pointer is null if the chosen window was destroyed while the dialog was open, and
  // then nothing happens.
  if (pluginui::CPluginFrame* chosen = frames[static_cast<std::size_t>(dialog.Selected())]) Activate(chosen);
}

} // namespace app
