#include "app/ui/CMainFrame.h"

#include "app/CVelmoApp.h"
#include "app/ui/AcceleratorFilter.h"
#include "app/ui/AppCommands.h"
#include "app/ui/BarCommandStates.h"
#include "app/ui/FrameToolBars.h"
#include "views/ui/ITrackViews.h"
#include "app/ui/FrameDialogCommands.h"
#include "app/ui/SetupDialogCommands.h"
#include "app/ui/FrameSongState.h"
#include "app/ui/FrameTransportBars.h"
#include "app/ui/EffectCommandHost.h"
#include "app/ui/FrameIntervalBar.h"
#include "app/ui/FramePluginWindows.h"
#include "app/ui/FrameTrackView.h"
#include "views/ui/CTrkBlkView.h"
#include "app/ui/TrackColumnWiring.h"
#include "app/ui/LoadDisplay.h"
#include "app/ui/ToolBarLayout.h"
#include "app/ui/controls/CIntervalToolBar.h"
#include "pluginhost/ui/CPinFrame.h"
#include "pluginhost/ui/PluginWindows.h"
#include "app/ui/TransportCommands.h"
#include "platform/qtwindow/WindowHandle.h"
#include "platform/registry/Transaction.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include "shared/pictures/GdiPlusSession.h"

#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QUrl>
#include <QWindow>

namespace app {

namespace {

constexpr const char* kBarLayoutName = "ToolBar\\";

/// Gives a frame about to show for the first time the place a system gives a new main window:
/// three quarters of the screen's free area each way, centred, and never less than its bars
/// and song window need. (Left to itself the frame would open as high as its tool bars.)
void PlaceNewFrame(QMainWindow& frame) {
  const QScreen* screen = frame.screen();
  if (!screen) return;
  const QRect free = screen->availableGeometry();
  const QSize size = (free.size() * 3 / 4).expandedTo(frame.minimumSizeHint()).boundedTo(free.size());
  frame.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, free));
}

/// What a transport bar's host asks of the program: the frame stops the song, the
/// application's defaults keep the play mode and the record settings.
TransportBarHostContext TransportBarHostOf(CVelmoApp& app, CMainFrame& frame) {
  TransportBarHostContext context;
  context.stopCurrentSong = [&frame] { frame.StopCurrentSong(); };
  context.storePlayMode = [&app](DWORD mode) { app.Settings().sync.syncSource = static_cast<LONG>(mode); };
  context.storeRecordSettings = [&app](const DWORD* words) {
    RecordPlaySettings& record = app.Settings().recPlay;
    record.mode = words[0];
    record.type = words[1];
    record.cleared[0] = words[2];
    record.cleared[1] = words[3];
  };
  return context;
}

} // namespace

CMainFrame::CMainFrame(CVelmoApp& app, bool shown) : m_app(app), m_shown(shown) {
  // The frame's bars draw the program's own pictures, which live in its picture session.
  pictures::StartGdiPlus();
  setObjectName("CMainFrame");
  setWindowTitle("Tunelark");
  if (!shown) setWindowFlag(Qt::Tool);
  for (int i = 0; i < 4; ++i) {
    m_panes[i] = new QLabel(this);
    m_panes[i]->setMinimumWidth(i == 0 ? 200 : 125);
    statusBar()->addWidget(m_panes[i], i == 0 ? 1 : 0);
  }
  statusBar()->setObjectName("59393");
  setAcceptDrops(true);
  m_songState = new FrameSongState([this] { return Song(); }, this);
  const TransportBarHostContext barContext = TransportBarHostOf(m_app, *this);
  InstallTransportCommands(m_commands, {[this] { return Song(); },
                                        [this] { return m_songState->BackLocation(); },
                                        barContext.storePlayMode});
  InstallMenuCommands();
  InstallAppCommands(m_commands, {[this] { return Song(); }, [this] { return m_app.Songs(); },
                                  [this](const std::string& path) {
                                    song::CVelmoDoc* doc = nullptr;
                                    return m_app.OpenSongFile(path, &doc);
                                  },
                                  [this] { return SaveContext(); }, &m_app.Settings(),
                                  &m_app.RecentFiles(), &m_app.AudioFiles(), this,
                                  QCoreApplication::applicationDirPath() + "/help/Tarn.html", {}, {}});
  // Docked in this order: the main tool bar, the grid bar, the interval bar, then the
  // transport bars.
  m_mainToolBar = CreateMainToolBar(*this, m_commands, m_shownBars);
  m_gridBar = CreateGridBar(*this, m_commands, m_shownBars, [this](std::uint16_t code) {
    if (m_views) m_views->SetGridValue(code);
  });
  m_intervalBar = CreateIntervalBar(*this, m_commands, m_shownBars, m_app.Profile(), m_drawEditTool);
  InstallStatusBarCommand(*this, m_commands);
  InstallDialogCommands(m_commands, m_app, *this);
  InstallSetupDialogCommands(m_commands, m_app, *this);
  m_transportBars = std::make_unique<FrameTransportBars>(*this, [this] { return Song(); }, barContext,
                                                         *m_songState, m_commands, m_shownBars);
  InstallSongCommands();
  BuildMenus();
  UpdateBarCommandsWhenIdle(*this, m_commands);
  m_columnWiring = std::make_unique<TrackColumnWiring>(m_app);
  m_documentShell.SetRecentFiles(&m_app.RecentFiles());
  ShowSongWindow();
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { OnActiveWindowChanged(); });
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) { OnActivateApp(state == Qt::ApplicationActive); });
  if (shown) {
    PlaceNewFrame(*this);
    show();
  }
}

CMainFrame::~CMainFrame() {
  // The application's and the event loop's signals reach members that go before the frame's
  // own connections do.
  QObject::disconnect(qApp, nullptr, this, nullptr);
  DropSongWindow();
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
    QObject::disconnect(dispatcher, nullptr, this, nullptr);
  SaveInterval(*m_intervalBar, m_drawEditTool, m_app.Profile());
  pictures::StopGdiPlus();
}

int CMainFrame::GetIntervalValue() const { return m_intervalBar->GetInterval(); }

project::CommandContext CMainFrame::SaveContext() {
  project::CommandContext context;
  project::ProjectAudio* audio = m_app.ProjectAudioCopies();
  context.song = {&m_app.MidiOutputPorts(), audio ? audio->GetWavePathMap() : nullptr, &m_documentShell, nullptr};
  context.audio = audio;
  context.shell = &m_documentShell;
  context.openSongs = m_app.Songs();
  return context;
}

sys::HWND CMainFrame::Handle() { return qtwindow::HandleOf(this); }

void CMainFrame::FinishStartup(bool shown) {
  BuildMenus();  // the plug-ins are registered by now
  LoadBarState(*this, m_app.Profile(), kBarLayoutName);
  m_transportBars->RestoreFloating(m_app.Profile());
  m_shownBars.EnterVisibleBars(*this);
  if (shown) return;
  hide();
  setEnabled(false);
}

void CMainFrame::Raise() {
  if (!m_shown) return;
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

void CMainFrame::SetStatusText(const QString& text) { m_panes[0]->setText(text); }

bool CMainFrame::SetPaneText(int pane, const QString& text) {
  if (pane < 0 || pane >= int(std::size(m_panes))) return false;
  m_panes[pane]->setText(text);
  return true;
}

bool CMainFrame::event(QEvent* event) {
  if (event->type() == qtwindow::MessageEvent::EventType()) {
    auto* message = static_cast<qtwindow::MessageEvent*>(event);
    message->result = 0;
    if (message->message == kMsgOpenHandedOver) OnOpenHandedOverCommandLine();
    else if (message->message == kMsgPluginFrameActivated) m_pluginFrames->OnPluginFrameActivated();
    else if (m_songState->HandleMessage(message->message, message->wParam, message->lParam))
      message->result = message->message >= kMsgRemoteTransport ? 1 : 0;
    return true;
  }
  if (event->type() == QEvent::WindowActivate) {
    m_pluginFrames->ShowCurrentSongWindows();
    m_shownBars.ShowFloatingBars(true);
  }
  return QMainWindow::event(event);
}

void CMainFrame::OnActiveWindowChanged() {
  // Also between two plug-in windows, where the frame itself is not involved. While the
  // program is inactive (no active window) the bars keep what they were told last.
  QWidget* active = QApplication::activeWindow();
  if (!active) return;
  m_transportBars->OnActivateChild(dynamic_cast<pluginui::CPinFrame*>(active) ? active : nullptr);
}

void CMainFrame::RegisterTransportBars(CModalDlgCheck& watcher) { m_transportBars->RegisterWith(watcher); }

void CMainFrame::OnActivateApp(bool active) {
  // The modal-window watch hides and shows the floating bars around a modal dialog itself.
  if (QApplication::activeModalWidget()) return;
  m_shownBars.ShowFloatingBars(active);
  if (!active) return;
  QWidget* window = QApplication::activeWindow();
  if (window && window != this && !pluginui::PluginWindows::PluginFrameAround(window)) window->raise();
}

void CMainFrame::CurrentSongChanged(song::CVelmoDoc* previous) {
  ShowSongWindow();
  m_pluginFrames->CurrentSongChanged(previous);
}

void CMainFrame::ShowSongWindow() {
  // The shown window's view saves its settings before the next one reads them.
  DropSongWindow();
  if (song::CVelmoDoc* doc = Song()) m_songWindow = FrameTrackView::Create(*this, m_app, *doc);
  if (m_songWindow) m_views = &m_songWindow->Commands();
}

void CMainFrame::DropSongWindow() {
  if (!m_songWindow) return;
  if (m_views == &m_songWindow->Commands()) m_views = nullptr;
  m_songWindow.reset();
}

void CMainFrame::OnOpenHandedOverCommandLine() {
  for (const std::string& line : m_app.TakePendingCommandLines()) m_app.OpenHandedOverCommandLine(line);
}

bool CMainFrame::CanCloseSong(song::CVelmoDoc& doc) { return project::SaveModified(doc, SaveContext()); }

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Closing the frame ends the program, as the Exit command does: first every modified song
  // is offered for saving, and the first that must stay keeps the program running. The
  // step-record bar lives only while the song records: it is no part of the layout.
  if (!project::SaveAllModified(m_app.Songs(), SaveContext())) {
    event->ignore();
    return;
  }
  DestroyStepRecordBar();
  {
    // The layout's many values replace the store file once.
    registry::Transaction layout;
    SaveBarState(*this, m_app.Profile(), kBarLayoutName);
    m_transportBars->SaveFloating(m_app.Profile());
    layout.Commit();
  }
  event->accept();
  QMainWindow::closeEvent(event);
  // The content window and the plug-in windows are top-level windows of their own: the
  // program would run on behind them.
  QCoreApplication::quit();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  // The first dropped file that is not a wave file opens as a song and the rest is ignored;
  // a drop of wave files only imports them on the track under the mouse.
  std::vector<std::wstring> waves;
  for (const QUrl& url : event->mimeData()->urls()) {
    const QString path = url.toLocalFile();
    if (path.isEmpty()) continue;
    if (QFileInfo(path).suffix().compare("wav", Qt::CaseInsensitive) == 0) {
      waves.push_back(path.toStdWString());
      continue;
    }
    song::CVelmoDoc* doc = nullptr;
    m_app.OpenSongFile(path.toStdString(), &doc);
    waves.clear();
    break;
  }
  if (!waves.empty() && m_songWindow)
    m_songWindow->View().ImportDroppedAudio(waves, mapToGlobal(event->position().toPoint()));
  Raise();
  event->acceptProposedAction();
}

} // namespace app
