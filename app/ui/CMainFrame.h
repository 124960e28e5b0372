#pragma once
// CMainFrame: the sequencer frame of a song. Unless the developer switch shows it, the frame
// is never shown and is disabled after start-up: the user works in the content side's windows
// and in plug-in windows, and the frame still receives the program's window messages (the
// command-line hand-over, the songs' state messages), dropped files and the system's session,
// power and device events. Its client area is the current song's window: the frame splitter
// with the song's track view.

#include <QMainWindow>

#include "app/ui/CommandDispatcher.h"
#include "app/ui/NotePalette.h"
#include "app/ui/ShownBars.h"
#include "app/ui/files/DocumentShell.h"
#include "app/ui/style/OwnerDrawnMenuStyle.h"
#include "shared/timers/WidgetTimer.h"
#include "platform/sys/MessageTarget.h"

#include <cstdint>
#include <memory>

class QLabel;
class QMenu;
class QToolBar;

namespace views {
class CGridBar;
class ITrackViews;
}

namespace song {
class CVelmoDoc;
}

namespace app {

class AcceleratorFilter;
class EffectCommandHost;
class CIntervalToolBar;
class FramePluginWindows;
class FrameSongState;
class FrameTrackView;
class TrackColumnWiring;
class CControlToolBar;
class CModalDlgCheck;
class LoadDisplay;
class FrameTransportBars;
class CVelmoApp;

class CMainFrame final : public QMainWindow {
 public:
  /// The frame of the application's current song; `shown` is the developer switch.
  CMainFrame(CVelmoApp& app, bool shown);
  ~CMainFrame() override;

  /// The frame's message id (a window handle of the program's message targets).
  sys::HWND Handle();
  /// After start-up: hidden and disabled unless the developer switch is set.
  void FinishStartup(bool shown);
  /// Brings the frame (when shown) to the front. [UI thread]
  void Raise();
  /// The text of status-bar pane 0.
  void SetStatusText(const QString& text);
  /// The text of status-bar pane `pane` (0 to 3); false for another pane.
  bool SetPaneText(int pane, const QString& text);
  views::CGridBar* GridBar() const { return m_gridBar; }
  /// The interval bar's value: the spacing in ticks of the events the editors insert.
  int GetIntervalValue() const;
  CIntervalToolBar* IntervalBar() const { return m_intervalBar; }
  /// The draw/edit tool the curve-shape commands chose (0 Line to 5 Random).
  std::uint8_t DrawEditTool() const { return m_drawEditTool; }
  /// The bars the user has shown (their commands go through it).
  ShownBars& Bars() { return m_shownBars; }
  /// Gives the transport bars to the modal-window watch.
  void RegisterTransportBars(CModalDlgCheck& watcher);
  /// Another song became current (`previous` was): its window and plug-in windows give way to
  /// the new song's.
  void CurrentSongChanged(song::CVelmoDoc* previous);
  /// The song's window goes (the songs are about to close): the frame shows none.
  void DropSongWindow();
  /// Whether `doc` may close: a modified song asks whether to save it first ("Save changes to
  /// %1?"); Cancel, or a save that does not happen, keeps it. [UI thread]
  bool CanCloseSong(song::CVelmoDoc& doc);
  /// The placement of this frame as a saved song keeps it.
  project::IFramePlacement& FramePlacement() { return m_documentShell; }

  // ---- Commands and menus (CMainFrameMenus.cpp) -----------------------------------------------
  /// The frame's command map: menus, bars and shortcuts dispatch through it.
  CommandDispatcher& Commands() { return m_commands; }
  /// The frame's song: the application's current song, or null.
  song::CVelmoDoc* Song() const;
  /// Builds the menu bar (menu 128) with the registered plug-ins; again after a plug-in change.
  void BuildMenus();
  /// Rebuilds the Window menu's layout entries from the system store's layouts.
  void UpdateLayoutMenu();
  /// The context menu (menu 150) with the plug-ins, jobs and effects, ready to show. The frame
  /// keeps it until the next call.
  QMenu* BuildContextMenu();
  /// 1 when `event` was a key of the store's accelerator table and its command ran for
  /// `target`; 0 otherwise (no table, a text field's key, or not a shortcut).
  int TranslateUserAccelerator(QObject* target, QEvent* event);
  /// The frame's side of the plug-in windows (their hooks, Window menu entries and hints).
  FramePluginWindows& PluginFrames() { return *m_pluginFrames; }
  /// Stops playback and recording of the current song and waits for the end.
  void StopCurrentSong();
  /// Makes the song at `index` of the open songs current (the frame then shows it) and
  /// raises the frame; nothing for an index past the songs.
  void ActivateSong(std::size_t index);
  /// The song state the frame follows (position timer, back location, transport bars).
  FrameSongState& SongState() { return *m_songState; }
  /// The first audio-mixer command of the View menu (0: none).
  std::uint16_t FirstMixerCommand() const { return m_firstMixerCommand; }

  // ---- The song's commands and the views (CMainFrameSong.cpp) ---------------------------------
  /// The track views of the right pane (null: none yet, and their commands are disabled). The
  /// views must outlive the frame or be taken back with null first.
  void SetTrackViews(views::ITrackViews* views) { m_views = views; }
  views::ITrackViews* TrackViews() const { return m_views; }
  /// The current song's window, null without a song (or when it could not be made).
  FrameTrackView* SongWindow() const { return m_songWindow.get(); }
  /// The status bar's load display (running while this is the current song's frame).
  LoadDisplay& Load() { return *m_loadDisplay; }
  /// The step-record bar, while the song records in step mode and a note palette control is
  /// registered; else null.
  CControlToolBar* StepRecordBar() const { return m_stepBar; }
  /// The lengths of the note palette's choice (960, 960, 100, 64 without the bar).
  NotePaletteLength GetNotePaletteLength() const;
  /// Takes the bar's state and posts it to the views' player client. Nothing without the bar.
  void SendNotePaletteState();
  /// A step-note message the views received: its state becomes the frame's and the bar's.
  void SetNotePaletteState(const tagMPMSG& message);

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void OnOpenHandedOverCommandLine();
  /// Shows the window of the frame's song in place of the one shown, and routes the views'
  /// commands to it.
  void ShowSongWindow();
  /// What the song's save commands need: the save dialog and placement of this frame, the
  /// application's ports and the last project's audio copies.
  project::CommandContext SaveContext();
  void InstallMenuCommands();
  void InstallSongCommands();
  void InstallNotePaletteCommands();
  void InstallEffectCommands();
  /// Fills an Effect pop-up for the current selection, up to date and owner-drawn.
  void FillEffectMenu(QMenu* effects);
  void OnRecordingChanged(bool recording);
  /// Removes the step-record bar, when there is one.
  void DestroyStepRecordBar();
  /// The application's active window changed: floating transport bars learn the plug-in
  /// window now active, or none.
  void OnActiveWindowChanged();
  /// The program became active or inactive: the floating bars the user shows come and go
  /// with it (not while a modal dialog is up).
  void OnActivateApp(bool active);

  CommandDispatcher m_commands;
  DocumentShell m_documentShell{*this};
  OwnerDrawnMenuStyle m_menuStyle;
  FrameSongState* m_songState = nullptr;
  ShownBars m_shownBars;
  QToolBar* m_mainToolBar = nullptr;          // a child of the frame
  views::CGridBar* m_gridBar = nullptr;       // a child of the frame
  CIntervalToolBar* m_intervalBar = nullptr;  // a child of the frame
  std::uint8_t m_drawEditTool = 0;
  std::unique_ptr<FrameTransportBars> m_transportBars;
  std::unique_ptr<FramePluginWindows> m_pluginFrames;
  std::unique_ptr<EffectCommandHost> m_effectHost;
  AcceleratorFilter* m_accelerators = nullptr;
  std::unique_ptr<QMenu> m_contextMenu;
  std::uint16_t m_firstMixerCommand = 0;
  views::ITrackViews* m_views = nullptr;
  std::unique_ptr<TrackColumnWiring> m_columnWiring;
  std::unique_ptr<FrameTrackView> m_songWindow;
  timers::QtWidgetTimer m_loadTimer;
  std::unique_ptr<LoadDisplay> m_loadDisplay;
  CControlToolBar* m_stepBar = nullptr;  // a child of the frame
  NotePaletteState m_notePalette;

  CVelmoApp& m_app;
  bool m_shown;
  QLabel* m_panes[4] = {};
};

} // namespace app
