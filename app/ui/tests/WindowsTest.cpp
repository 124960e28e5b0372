// The program's windows on the offscreen platform: keys in Qt's terms, the
// modal-window watch, and message boxes asked for off the user-interface thread.
#include "app/CVelmoApp.h"
#include "app/settings/MachineSettings.h"
#include "app/store/CShortcutGroup.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/CShortcutKeyDlg.h"
#include "app/ui/CModalDlgCheck.h"
#include "app/ui/FrameMenu.h"
#include "app/ui/KeyMapping.h"
#include "app/ui/QtMessageBoxService.h"
#include "app/ui/controls/CIntervalToolBar.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include "app/ui/tests/AppWithSong.h"
#include "app/ui/tests/TestApp.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QTest>
#include <QTimer>

#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace app {
namespace {

using testing::App;

// Runs the frame, its dialogs and their helpers in one process, with commands sent by number
// through the frame's Commands() in place of clicks. Most tests make a TestHome or an AppWithSong
// first, then the CVelmoApp, then the frame that refers to it, so that they are destroyed in the
// reverse order. Code that blocks in an event loop is driven by timers set beforehand. Settings
// and shortcuts are checked by building a second object that has to read back what the first one
// saved.
TEST(KeyMapping, StoredKeysAndQtKeysMapBothWays) {
  App();
  const std::uint8_t v = FVIRTKEY | FNOINVERT;
  struct Case {
    std::uint8_t flags;
    std::uint16_t key;
    QKeyCombination qt;
  } cases[] = {
      {v | FCONTROL, 'Z', QKeyCombination(Qt::ControlModifier, Qt::Key_Z)},
      {v, 32, QKeyCombination(Qt::Key_Space)},
      {v | FSHIFT, 117, QKeyCombination(Qt::ShiftModifier, Qt::Key_F6)},
      {v, 111, QKeyCombination(Qt::KeypadModifier, Qt::Key_Slash)},
      {v, 191, QKeyCombination(Qt::Key_Slash)},
      {v, 109, QKeyCombination(Qt::KeypadModifier, Qt::Key_Minus)},
      {v, 98, QKeyCombination(Qt::KeypadModifier, Qt::Key_2)},
      {v | kExtendedKey, 46, QKeyCombination(Qt::Key_Delete)},
      {v | FALT, '7', QKeyCombination(Qt::AltModifier, Qt::Key_7)},
  };
  // Each pair is checked in both directions, so the mapping must lose nothing. Keys 111 and 191
  // are both a slash in Qt and differ only by the keypad modifier; key 46 needs the extended flag
  // to come back as the plain Delete key.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ToQtKey(c.flags, c.key), c.qt);
    std::uint8_t flags = 0;
    std::uint16_t key = 0;
    ASSERT_TRUE(FromQtKey(c.qt, flags, key));
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(flags, c.flags);
  }
  std::uint8_t flags;
  std::uint16_t key;
  // A key without a stored form is refused by the return value, so flags and key are not read
  // afterwards.
  EXPECT_FALSE(FromQtKey(QKeyCombination(Qt::Key_VolumeUp), flags, key));
}

TEST(CModalDlgCheck, FloatingBarsLeaveWhileAModalDialogIsUp) {
  App();
  QWidget shownBar, closedBar;
  shownBar.show();
  CModalDlgCheck watch;
  watch.AddToolBar(&shownBar);
  // Added while hidden, so the watch has to remember which bars it hid itself; showing all its
  // bars after the dialog would open this one too.
  watch.AddToolBar(&closedBar);
  QDialog dialog;
  dialog.setModal(true);
  dialog.show();
  QApplication::processEvents();
  // Called by hand once the events are processed, so the result does not hang on when the watch
  // would look by itself.
  watch.Check();
  EXPECT_TRUE(watch.IsModalDialogUp());
  EXPECT_FALSE(shownBar.isVisible());
  dialog.close();
  QApplication::processEvents();
  watch.Check();
  EXPECT_FALSE(watch.IsModalDialogUp());
  EXPECT_TRUE(shownBar.isVisible());
  // Shown without activation, the returning bar does not take the focus from the window the user
  // is working in.
  EXPECT_TRUE(shownBar.testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_FALSE(closedBar.isVisible()) << "a bar the user had closed stays closed";
}

TEST(CMainFrame, IsShownOnlyWithTheExactDeveloperWord) {
  App();
  registry::testing::TestHome home;
  struct Case {
    const char* value;
    bool shown;
  } cases[] = {{nullptr, false}, {"mapleton", true}, {"Mapleton", false}, {"mapleton ", false}};
  // The null case must come first: it writes nothing, and a value written by another case would
  // still be there. The last two cases show that letter case and a trailing space both count.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(none)");
    if (c.value) registry::WriteString(HKEY_LOCAL_MACHINE, "Software\\Corvane\\Zolm", "showtarn", c.value);
    EXPECT_EQ(IsSequencerWindowShown(), c.shown);
  }
  IAppShell shell;
  CVelmoApp velmo(shell, {}, "/");
  CMainFrame hidden(velmo, false);
  EXPECT_FALSE(hidden.isVisible());
  EXPECT_TRUE(hidden.windowFlags().testFlag(Qt::Tool));
  // False leaves the frame disabled, yet its window handle exists, so messages can still be sent
  // to it.
  hidden.FinishStartup(false);
  EXPECT_FALSE(hidden.isEnabled());
  EXPECT_NE(hidden.Handle(), nullptr) << "still reachable by its messages";
  CMainFrame shown(velmo, true);
  EXPECT_TRUE(shown.isVisible());
  shown.FinishStartup(true);
  EXPECT_TRUE(shown.isEnabled());
}

TEST(CMainFrame, FileExitEndsTheProgramWhileAnotherWindowIsOpen) {
  testing::AppWithSong f;
  CMainFrame frame(f.velmo, true);
  frame.FinishStartup(true);
  // Qt ends the event loop by itself only after the last window has closed. With this one open,
  // closing the frame is not enough and the command must quit the program.
  QWidget contentWindow;  // the content window, a top-level window of its own
  contentWindow.show();
  bool timedOut = false;
  QTimer giveUp;
  giveUp.setSingleShot(true);
  QObject::connect(&giveUp, &QTimer::timeout, [&] {
    timedOut = true;
    QCoreApplication::quit();
  });
  // A limit of 30 seconds turns a program that never quits into a failed check instead of a hung
  // test run.
  giveUp.start(30000);
  // The zero timer fires only once exec() is running; a quit requested before that would have no
  // effect, and the loop would run on.
  QTimer::singleShot(0, &frame, [&] { frame.Commands().Dispatch(57665); });
  QCoreApplication::exec();
  EXPECT_FALSE(timedOut) << "the program ran on behind the other window";
  EXPECT_FALSE(frame.isVisible());
}

TEST(CVelmoApp, APluginsCloseRequestClosesTheMainFrameAndTheOtherFrameCommandsRunInTheFrame) {
  App();
  registry::testing::TestHome home;
  // Records what reaches the shell and refuses one command, so that a false result can be traced
  // to the shell's own answer.
  struct ClosingShell final : IAppShell {
    void CloseMainFrame() override { ++closes; }
    bool RunFrameCommand(pluginhost::FrameCommand command) override {
      run.push_back(command);
      return command != pluginhost::FrameCommand::ResetAudioDevice;
    }
    int closes = 0;
    std::vector<pluginhost::FrameCommand> run;
  } shell;
  CVelmoApp velmo(shell, {}, "/");
  // Close goes to CloseMainFrame and never to RunFrameCommand, which is why run stays empty and
  // closes is 1.
  EXPECT_TRUE(velmo.RunFrameCommand(pluginhost::FrameCommand::Close));
  EXPECT_EQ(shell.closes, 1);
  EXPECT_TRUE(shell.run.empty());
  EXPECT_TRUE(velmo.RunFrameCommand(pluginhost::FrameCommand::Metronome));
  EXPECT_FALSE(velmo.RunFrameCommand(pluginhost::FrameCommand::ResetAudioDevice)) << "the frame's answer";
  EXPECT_EQ(shell.closes, 1);
  EXPECT_EQ(shell.run, (std::vector{pluginhost::FrameCommand::Metronome, pluginhost::FrameCommand::ResetAudioDevice}));
}

TEST(CMainFrame, ShortcutKeyAndTheSongCommandsWaitForTheirParts) {
  App();
  registry::testing::TestHome home;
  IAppShell shell;
  CVelmoApp velmo(shell, {}, "/");
  CMainFrame frame(velmo, false);
  EXPECT_FALSE(frame.Commands().State(32800).enabled) << "no system store yet";
  // Without a song or views the song's and the views' commands are greyed.
  for (const std::uint16_t command : {57603, 32807, 650, 57634, 50050})
    EXPECT_FALSE(frame.Commands().State(command).enabled) << command;
}

TEST(CMainFrame, TheIntervalBarKeepsItsValueInTheProfileAndDrawEditBarToggles) {
  App();
  registry::testing::TestHome home;
  IAppShell shell;
  CVelmoApp velmo(shell, {}, "/");
  {
    // The frame is destroyed at the end of this block, before the profile is read and a second
    // frame takes its value from there.
    CMainFrame frame(velmo, false);
    ASSERT_NE(frame.findChild<CIntervalToolBar*>("110"), nullptr);
    EXPECT_EQ(frame.toolBarArea(frame.IntervalBar()), Qt::TopToolBarArea);
    // The six curve shapes, each with its picture, then the field.
    const QList<QAction*> buttons = frame.IntervalBar()->actions();
    ASSERT_GE(buttons.size(), 6);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(buttons[i]->data().toUInt(), 33100u + i);
      EXPECT_FALSE(buttons[i]->icon().isNull()) << i;
    }
    EXPECT_EQ(frame.GetIntervalValue(), 120) << "the default";
    frame.IntervalBar()->SetInterval(240);
    EXPECT_TRUE(frame.Commands().State(33322).checked);
    // The command flips the bar's visibility and its check mark together. The interval of 240 set
    // earlier is still saved although the bar is hidden by then.
    frame.Commands().Dispatch(33322);
    EXPECT_FALSE(frame.Commands().State(33322).checked);
    EXPECT_TRUE(frame.IntervalBar()->isHidden());
  }
  EXPECT_EQ(velmo.Profile().GetProfileInt("Track View Setup", "DE Interval", 0), 240u);
  CMainFrame again(velmo, false);
  EXPECT_EQ(again.GetIntervalValue(), 240);
}

TEST(CMainFrame, FileNewOpensTheDefaultSongOrElseAnEmptyOne) {
  testing::AppWithSong f;
  CVelmoApp& velmo = f.velmo;
  CMainFrame frame(velmo, false);
  // One empty track of a format-0 file at 480 ticks per quarter.
  const std::string defaultSong = f.home.PathOf("default.mid");
  // The length is passed because the data holds zero bytes; without it the string would end at the
  // first of them, after four characters.
  f.home.Write("default.mid", std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xE0MTrk\0\0\0\x04\0\xFF\x2F\0", 26));
  struct Case {
    std::string defaultFile;
    std::string opened;  // the new current song's file; empty for an empty song
  };
  for (const Case& c : {Case{"", ""}, Case{defaultSong, defaultSong}, Case{f.home.PathOf("gone.mid"), ""}}) {
    SCOPED_TRACE(c.defaultFile);
    velmo.Settings().defaultFile = c.defaultFile;
    // Songs from earlier cases stay open, so the count is compared with the one just before the
    // command and not with a fixed number.
    const std::size_t before = velmo.Songs().size();
    ASSERT_TRUE(frame.Commands().Dispatch(57600));
    ASSERT_EQ(velmo.Songs().size(), before + 1);
    EXPECT_EQ(velmo.CurrentDocument(), velmo.Songs().back());
    // A default file that does not exist gives the same outcome as none at all: a new song with an
    // empty path.
    EXPECT_EQ(std::filesystem::path(velmo.CurrentDocument()->FileState().pathName).string(), c.opened);
  }
}

TEST(CMainFrame, AboutShowsTheProgramsNameAndVersion) {
  testing::AppWithSong f;
  CMainFrame frame(f.velmo, false);
  QStringList texts;
  // Set before the command, because Dispatch does not return while the modal box is open; the
  // timer fires in the box's own loop, collects the texts and accepts it. A failed ASSERT in here
  // leaves only the lambda, not the test.
  QTimer::singleShot(0, [&texts] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "100");
    for (const QLabel* label : dialog->findChildren<QLabel*>())
      if (!label->text().isEmpty()) texts << label->text();
    static_cast<QDialog*>(dialog)->accept();
  });
  EXPECT_TRUE(frame.Commands().Dispatch(57664));
  EXPECT_EQ(texts.size(), 2);
  EXPECT_TRUE(texts.contains("Tunelark"));
}

TEST(CMainFrame, NineSongsGiveEightWindowEntriesAndOthers) {
  App();
  registry::testing::TestHome home;
  IAppShell shell;
  CVelmoApp velmo(shell, {}, "/");
  std::vector<song::CVelmoDoc*> songs;
  for (int i = 0; i < 9; ++i) {
    songs.push_back(velmo.CreateSongDocument());
    ASSERT_NE(songs.back(), nullptr);
    songs.back()->FileState().pathName = L"/songs/song" + std::to_wstring(i + 1) + L".mid";
  }
  CMainFrame frame(velmo, false);
  // Found by its place in the menu bar, so a menu added or removed before it would make this index
  // point elsewhere.
  QMenu* window = frame.menuBar()->actions().at(6)->menu();
  ASSERT_NE(window, nullptr);
  emit window->aboutToShow();
  emit window->aboutToShow();  // rebuilt, not doubled
  std::vector<QString> texts;
  // Only the song entries and the one after them are counted, as the menu may hold other commands:
  // 8 songs + 1 for the rest = 9 texts.
  for (QAction* action : window->actions())
    if (CommandOf(action) >= 32820 && CommandOf(action) <= 32829) texts.push_back(action->text());
  ASSERT_EQ(texts.size(), 9u);
  EXPECT_EQ(texts[0], "&1 song1.mid");
  EXPECT_EQ(texts[7], "&8 song8.mid");
  EXPECT_EQ(texts[8], "Others...");
  EXPECT_EQ(velmo.CurrentDocument(), songs[8]);
  // Entries count up from 32820, so 32821 stands for the second song, songs[1].
  EXPECT_TRUE(frame.Commands().Dispatch(32821));
  EXPECT_EQ(velmo.CurrentDocument(), songs[1]);
  EXPECT_TRUE(frame.Commands().State(32821).checked);
  EXPECT_FALSE(frame.Commands().State(32820).checked);
  for (song::CVelmoDoc* doc : songs) velmo.CloseSong(doc);
}

TEST(CShortcutKeyDlg, ASecondCommandTakesSpaceShowingWhoHadItAndOkSavesBoth) {
  App();
  registry::testing::TestHome home;
  CSystemStore store;
  store.Load(home.Folder() + "/");
  CShortcutKeyDlg dialog(store);
  auto* categories = dialog.findChild<QListWidget*>("13018");
  auto* commands = dialog.findChild<QTreeWidget*>("13019");
  auto* capture = dialog.findChild<QLineEdit*>("13020");
  auto* assigned = dialog.findChild<QLabel*>("13022");
  ASSERT_TRUE(categories && commands && capture && assigned);
  const QList<QListWidgetItem*> transport = categories->findItems("Transport Bar", Qt::MatchExactly);
  ASSERT_EQ(transport.size(), 1);
  categories->setCurrentItem(transport.front());
  // Looked up only after the category is selected, since the command list shows the commands of
  // the current category.
  const QList<QTreeWidgetItem*> record = commands->findItems("Record", Qt::MatchExactly, 0);
  ASSERT_EQ(record.size(), 1);
  commands->setCurrentItem(record.front());
  // What the capture field hands on for a press of Space (its key mapping is tested above;
  // a key event here would leave Qt a keyboard device that outlives the application).
  dialog.OnKeyCaptured(FVIRTKEY | FNOINVERT, 32);
  // The label names the command that already had the key, while the row of the selected command
  // shows its new one.
  EXPECT_EQ(assigned->text(), "Play Stop");
  EXPECT_EQ(record.front()->text(1), "Space");
  dialog.Apply(home.Folder() + "/");
  EXPECT_EQ(store.TranslateAccelerator(0, 32), 50012) << "both are in the table; the first acts";
  std::size_t spaces = 0;
  // Each comparison adds 1 or 0, so this counts the entries with key 32: the earlier owner keeps
  // its entry beside the new one.
  for (const Accelerator& a : store.AcceleratorTable()) spaces += a.key == 32;
  EXPECT_EQ(spaces, 2u);
  // Loaded from the same folder into a fresh store, so equality shows that Apply wrote the file
  // and did not just change the first store.
  CSystemStore reloaded;
  reloaded.Load(home.Folder() + "/");
  EXPECT_EQ(reloaded.AcceleratorTable(), store.AcceleratorTable()) << "saved at once";
}

TEST(QtMessageBoxService, AnOkBoxOffTheInterfaceThreadReturnsAtOnce) {
  App();
  QtMessageBoxService service;
  int answer = 0;
  std::thread worker([&] {
    answer = service.Show({4009, "No audio", "Tunelark", sys::MB_OK});
    // Queued to the interface thread, so it runs only when that thread handles events again, in
    // the wait at the end of the test.
    QMetaObject::invokeMethod(&App(), [] {
      // Close the box the worker asked for once it shows.
      QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (w->isVisible() && w->inherits("QMessageBox")) w->close();
      });
    }, Qt::QueuedConnection);
  });
  // The interface thread handles no events while it waits here. If Show waited for the box to be
  // answered, neither thread could go on. The join also makes it correct to read answer afterwards
  // without a lock.
  worker.join();
  EXPECT_EQ(answer, sys::IDOK) << "the worker did not wait for the box";
  // A second sweep for a box that was not yet visible during the first; it skips the visibility
  // check, so no message box is left to later tests.
  QTimer::singleShot(200, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->inherits("QMessageBox")) w->close();
  });
  // Handles events for 400 ms, long enough for the queued call and the 200 ms timer to run before
  // the service goes out of scope.
  QTest::qWait(400);
}

} // namespace
} // namespace app
