// The command side of the frame: the menu bar and the context menu with their plug-in parts,
// the texts they show, and the user's shortcuts.
#include "app/AppStrings.h"
#include "app/CSongLockGuard.h"
#include "app/CVelmoApp.h"
#include "app/ui/AcceleratorFilter.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CShortcutKeyDlg.h"
#include "app/ui/dialogs/CAboutDlg.h"
#include "app/ui/dialogs/CWindowListDlg.h"
#include "app/ui/EffectCommands.h"
#include "app/ui/FrameMenu.h"
#include "app/ui/FramePluginWindows.h"
#include "app/ui/FramePlugins.h"
#include "app/ui/files/RecentFileMenu.h"
#include "platform/registry/Home.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

#include <filesystem>

namespace app {

namespace {

// These four are places on the menu bar counted from zero, not command ids. BuildMenus and
// UpdateLayoutMenu index the bar's pop-ups with them, so moving a menu in the main menu's table
// means changing them too.
constexpr int kFileMenu = 0;
constexpr int kEditMenu = 1;
constexpr int kViewMenu = 2;
constexpr int kWindowMenu = 6;
constexpr std::uint16_t kFileNewCommand = 57600;
constexpr std::uint16_t kAboutCommand = 57664;
constexpr std::uint16_t kShortcutKeyCommand = 32800;
constexpr std::uint16_t kSetLayoutsCommand = 32816;
constexpr int kSongWindowEntries = 8;
// Offsets 0 to 8 from kSongWindowFirst choose a song by its index; offset 9, this one, opens the
// full list.
constexpr std::uint16_t kSongWindowOthers = kSongWindowFirst + 9;

/// A song's title in the window lists: its file's name, or "Untitled".
QString SongTitle(song::CVelmoDoc& doc) {
  // Only the last part of the path is shown: "/songs/demo.x" gives "demo.x".
  const std::filesystem::path path(doc.FileState().pathName);
  return path.empty() ? QStringLiteral("Untitled") : QString::fromStdString(path.filename().string());
}

std::vector<QString> SongTitles(const std::vector<song::CVelmoDoc*>& songs) {
  std::vector<QString> titles;
  for (song::CVelmoDoc* doc : songs) titles.push_back(SongTitle(*doc));
  return titles;
}

} // namespace

// May be null. The handlers below call this when they run instead of keeping a pointer, so a
// command always acts on the song that is current at that moment.
song::CVelmoDoc* CMainFrame::Song() const { return m_app.CurrentDocument(); }

// Has to run before BuildMenus, which uses m_pluginFrames for the Window menu. It also creates
// m_accelerators, which the plug-in windows' key callback relies on.
void CMainFrame::InstallMenuCommands() {
  m_commands.On(kUndoCommand, [this](std::uint16_t) {
    if (song::CVelmoDoc* doc = Song()) doc->Undo();
  });
  m_commands.On(kRedoCommand, [this](std::uint16_t) {
    if (song::CVelmoDoc* doc = Song()) doc->Redo();
  });
  m_commands.On(kFileNewCommand, [this](std::uint16_t) { m_app.NewSong(); });
  m_commands.On(57665, [this](std::uint16_t) { close(); });
  m_commands.On(kAboutCommand, [this](std::uint16_t) {
    CAboutDlg dialog(QString::fromStdString(AppTitle()),
                     QStringLiteral("Version ") + QCoreApplication::applicationVersion(), this);
    dialog.exec();
  });
  // The song windows: the frame follows the song made current.
  m_commands.On(kSongWindowFirst, kSongWindowOthers - 1, [this](std::uint16_t command) {
    // The id's offset is the song's index: kSongWindowFirst + 2 makes the third song current.
    // ActivateSong ignores an offset with no song behind it.
    ActivateSong(command - kSongWindowFirst);
  });
  m_commands.OnUpdate(kSongWindowFirst, kSongWindowOthers - 1, [this](std::uint16_t command, CommandState& state) {
    const std::vector<song::CVelmoDoc*> songs = m_app.Songs();
    const std::size_t index = command - kSongWindowFirst;
    // There may be fewer songs than ids in the range, so the index is tested before the list is
    // read.
    state.checked = index < songs.size() && songs[index] == Song();
  });
  m_commands.On(kSongWindowOthers, [this](std::uint16_t) {
    const std::vector<song::CVelmoDoc*> songs = m_app.Songs();
    QStringList titles;
    // Stays -1 when no song in the list is the current one.
    int current = -1;
    for (std::size_t i = 0; i < songs.size(); ++i) {
      titles << SongTitle(*songs[i]);
      if (songs[i] == Song()) current = static_cast<int>(i);
    }
    // The dialog's rows follow the order of m_app.Songs(), so the selected row can go straight to
    // ActivateSong, which fetches the list again and tests the index against it.
    CWindowListDlg dialog(titles, current, this);
    // Any song can be chosen here, also one past the menu's numbered entries.
    if (dialog.exec() == QDialog::Accepted && dialog.Selected() >= 0) ActivateSong(dialog.Selected());
  });
  // Shortcut Key: the edited groups replace the store's, which is saved at once.
  m_commands.On(kShortcutKeyCommand, [this](std::uint16_t) {
    CSystemStore* store = m_app.SystemStore();
    if (!store) return;
    CShortcutKeyDlg dialog(*store, this);
    // The dialog works on its own copy of the groups, so leaving it any other way than by OK drops
    // the edits.
    if (dialog.exec() == QDialog::Accepted) dialog.Apply(registry::ZolmHome() + "/");
  });
  m_commands.OnUpdate(kShortcutKeyCommand, [this](std::uint16_t, CommandState& state) {
    state.enabled = m_app.SystemStore() != nullptr;
  });
  // The store is looked up for each key, so new shortcuts take effect without a new filter.
  // Without a store the lookup gives 0.
  m_accelerators = new AcceleratorFilter(
      [this](std::uint8_t flags, std::uint16_t key) -> std::uint16_t {
        CSystemStore* store = m_app.SystemStore();
        return store ? store->TranslateAccelerator(flags, key) : 0;
      },
      m_commands, this);
  // On the application object the filter sees key events before the widgets they are meant for.
  qApp->installEventFilter(m_accelerators);
  // The songs are handed over as functions, not values, so the plug-in windows see later changes.
  // The key callback uses m_accelerators without a test, hence the filter is made first.
  m_pluginFrames = std::make_unique<FramePluginWindows>(
      FramePluginWindows::Context{this, [this] { return Song(); }, [this] { return m_app.Songs(); },
                                  [this](const MSG& message) { return m_accelerators->TranslateKeyMessage(message); },
                                  [this] { m_shownBars.ShowFloatingBars(true); }},
      m_commands);
}

int CMainFrame::TranslateUserAccelerator(QObject* target, QEvent* event) {
  // Gives 0 as long as InstallMenuCommands has not made the filter.
  return m_accelerators ? m_accelerators->TranslateUserAccelerator(target, event) : 0;
}

void CMainFrame::ActivateSong(std::size_t index) {
  const std::vector<song::CVelmoDoc*> songs = m_app.Songs();
  // An index past the end changes nothing: with three songs, 3 is already refused. A negative
  // number turned into size_t becomes huge and is refused here as well.
  if (index >= songs.size()) return;
  m_app.SetCurrentDocument(songs[index]);
  Raise();
}

void CMainFrame::StopCurrentSong() {
  if (song::CVelmoDoc* doc = Song()) doc->StopAndWait();
}

// Both functions keep a reference to the application and stay in the menus' connections, so the
// application must outlive the menus. They ask for store and song when called, so the texts follow
// a change of either.
static MenuTextSource TextSource(CVelmoApp& app) {
  MenuTextSource source;
  source.shortcutText = [&app](std::uint16_t command) {
    CSystemStore* store = app.SystemStore();
    return store ? store->GetShortcutText(command) : std::string();
  };
  source.stepName = [&app](bool redo, std::string& name) {
    song::CVelmoDoc* doc = app.CurrentDocument();
    // Held until the return expression has been worked out, so the step's name is read under the
    // lock.
    CSongLockGuard guard(doc, 0);
    return doc && (redo ? doc->GetRedoName(name) : doc->GetUndoName(name));
  };
  return source;
}

// Rebuilds the whole bar. The order matters: the plug-in parts are added first, and only then are
// commands, refreshing and drawing set up for the finished pop-ups. What changes between openings
// is left to the aboutToShow handlers.
void CMainFrame::BuildMenus() {
  menuBar()->clear();
  FillMenuBar(menuBar(), MainMenu(), m_commands);
  std::vector<QMenu*> popups;
  // A pop-up's index in this list equals its place on the bar, which is what the k...Menu
  // constants count on.
  for (QAction* action : menuBar()->actions()) popups.push_back(action->menu());
  song::CVelmoDoc* doc = Song();
  const std::vector<PluginMenuEntry> entries = MenuEntriesOf(m_app.Enumerator());
  const PluginLoaded loaded = LoadedIn(doc ? doc->PluginManager() : nullptr);
  // Kept so that the View handler can recognise the mixer pop-up later.
  m_firstMixerCommand = CompleteMainMenu(popups, entries, loaded);
  for (QMenu* popup : popups) {
    ConnectCommands(popup, m_commands);  // the plug-ins' pop-ups are new
    RefreshBeforeShowing(popup, m_commands, TextSource(m_app));
    MakeOwnerDrawn(popup, m_menuStyle);
  }
  // A bar with too few menus gives null here, and the step is skipped. The pop-up is also the
  // connection's context object, so the handler and its captured pointer go when the pop-up is
  // destroyed.
  if (QMenu* file = popups.size() > kFileMenu ? popups[kFileMenu] : nullptr) {
    QObject::connect(file, &QMenu::aboutToShow, file, [this, file] {
      UpdateRecentFileMenu(file, m_app.RecentFiles().Entries());
      // The recent files have just been changed, so drawing and command states are set again for
      // the entries now in the menu.
      MakeOwnerDrawn(file, m_menuStyle);
      RefreshMenu(file, m_commands, TextSource(m_app));
    });
  }
  if (QMenu* window = popups.size() > kWindowMenu ? popups[kWindowMenu] : nullptr) {
    m_pluginFrames->SetWindowMenu(window);
    QObject::connect(window, &QMenu::aboutToShow, window, [this, window] {
      // Titles are passed in the order of m_app.Songs(), the order ActivateSong uses to turn a
      // command back into a song. The refresh comes last so that it covers both window lists.
      UpdateWindowList(window, SongTitles(m_app.Songs()), kSongWindowFirst, 0, kSongWindowEntries);
      m_pluginFrames->UpdateWindowList(window);
      RefreshMenu(window, m_commands, TextSource(m_app));
    });
  }
  UpdateLayoutMenu();
  if (QMenu* edit = popups.size() > kEditMenu ? popups[kEditMenu] : nullptr) {
    for (QAction* action : edit->actions()) {
      QMenu* effects = action->menu();
      // The pop-up is found by its title, so this text must match the menu table's. With another
      // title it would not be refilled on opening.
      if (!effects || effects->title() != QStringLiteral("Effect")) continue;
      // The effects follow the selection's channels each time the pop-up opens.
      QObject::connect(effects, &QMenu::aboutToShow, effects, [this, effects] { FillEffectMenu(effects); });
    }
  }
  if (QMenu* view = popups.size() > kViewMenu ? popups[kViewMenu] : nullptr) {
    // The mixer pop-up's checks follow the song each time the View menu opens.
    QObject::connect(view, &QMenu::aboutToShow, view, [this, view, entries] {
      // The first entry of View counts as the mixer pop-up only if its first command is the one
      // noted in BuildMenus; a zero there means no update. The entries are the captured list the
      // menu was built from, while the loaded plug-ins are asked for anew.
      QMenu* mixers = PopupAt(view, 0);
      if (mixers && m_firstMixerCommand && CommandOf(ActionAt(mixers, 0)) == m_firstMixerCommand) {
        song::CVelmoDoc* song = Song();
        UpdateMixerChecks(mixers, entries, LoadedIn(song ? song->PluginManager() : nullptr));
      }
    });
  }
}

// Shared by the Edit menu and the context menu. The pop-up is built first, because its nested
// plug-in menus must exist before they can be given their own refresh.
void CMainFrame::FillEffectMenu(QMenu* effects) {
  BuildEffectMenu(effects, CoreEffects(m_app.CoreAudio()), SelectedAudioIsStereo(Song()));
  for (QAction* action : effects->actions())
    if (QMenu* plugins = action->menu()) RefreshBeforeShowing(plugins, m_commands, TextSource(m_app));
  MakeOwnerDrawn(effects, m_menuStyle);
  RefreshMenu(effects, m_commands, TextSource(m_app));
}

void CMainFrame::UpdateLayoutMenu() {
  // value() gives null when the bar has no such place, so the call is harmless before the menus
  // are built.
  QAction* windowMenu = menuBar()->actions().value(kWindowMenu);
  if (!windowMenu || !windowMenu->menu()) return;
  for (QAction* action : windowMenu->menu()->actions()) {
    // The layout pop-up is recognised by its first command, not by its place or title.
    QMenu* layouts = action->menu();
    if (!layouts || CommandOf(ActionAt(layouts, 0)) != kSetLayoutsCommand) continue;
    std::vector<std::string> names;
    if (CSystemStore* store = m_app.SystemStore())
      for (const auto& layout : store->Layouts().layouts) names.push_back(layout->name);
    // The qualifier is needed: the member function of the same name hides the free one.
    app::UpdateLayoutMenu(layouts, names);
    MakeOwnerDrawn(layouts, m_menuStyle);
    return;
  }
}

QMenu* CMainFrame::BuildContextMenu() {
  // Replaces and destroys the menu of the previous call. The returned pop-up belongs to this menu,
  // so callers must not keep it past the next call.
  m_contextMenu = std::make_unique<QMenu>();
  FillMenu(m_contextMenu.get(), ContextMenuTable(), m_commands);
  QMenu* popup = PopupAt(m_contextMenu.get(), 0);
  song::CVelmoDoc* doc = Song();
  const std::vector<PluginMenuEntry> entries = MenuEntriesOf(m_app.Enumerator());
  // Relies on the plug-in pop-up being at place 7 of the context menu's table.
  BuildPluginMenu(PopupAt(popup, 7), entries, true, 0, 0,
                  LoadedIn(doc ? doc->PluginManager() : nullptr));
  QMenu* midiJobs = popup->addMenu(QStringLiteral("MIDI Plug-in Job"));
  QMenu* audioJobs = popup->addMenu(QStringLiteral("Audio Plug-in Job"));
  QMenu* effects = popup->addMenu(QStringLiteral("Effect"));
  BuildJobMenu(midiJobs, entries, false);
  BuildJobMenu(audioJobs, entries, true);
  FillEffectMenu(effects);
  // Comes after all the submenus are filled, so that their commands are connected too.
  ConnectCommands(popup, m_commands);
  RefreshBeforeShowing(popup, m_commands, TextSource(m_app));
  MakeOwnerDrawn(popup, m_menuStyle);
  return popup;
}

} // namespace app
