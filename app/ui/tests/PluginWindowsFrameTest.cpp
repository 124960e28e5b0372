// The frame and the plug-in windows together: the windows' keys, their Window menu entries,
// the closing notice, help and the hide and show hints that follow the current song.
#include "app/CVelmoApp.h"
#include "app/store/CShortcutGroup.h"
#include "app/ui/AcceleratorFilter.h"
#include "app/ui/CommandDispatcher.h"
#include "app/ui/FrameMenu.h"
#include "app/ui/FramePluginWindows.h"
#include "app/ui/PluginMenus.h"
#include "app/ui/QtAppShell.h"
#include "platform/registry/tests/TestHome.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/CPluginTable.h"
#include "pluginhost/ManagerFactory.h"
#include "pluginhost/tests/TestPages.h"
#include "pluginhost/ui/CPluginFrame.h"
#include "pluginhost/ui/CPluginView.h"
#include "pluginhost/ui/PluginWindows.h"
#include "pluginsdk/pages/KeyMessage.h"

#include "app/ui/tests/TestApp.h"

#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QScreen>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace app {
namespace {

using testing::App;

// Joins a real `FramePluginWindows` to a real `PluginWindows` and drives the pair as a user or a
// page would: by dispatched commands, menu entries, key messages and song switches. `Fixture`
// wires the two through hooks and records what reaches the frame's side, in `keys` and
// `barsShown`, so a test can check both the widgets' state and the calls that came back. Two of
// the tests build their own wiring, one around a `QtAppShell` and one around a frame that is
// deleted early, and the last tests the `AcceleratorFilter` without the fixture. Hiding, showing
// and deleting windows partly run through Qt's event queue, so the tests deliver posted events
// before they look.
constexpr std::uint16_t kPlay = 50010;

/// One plug-in entry of a song whose window shows one red page.
struct Entry {
  // Every entry gets the same class id, so the id cannot tell two of them apart; the tests find a
  // window by its `table` object instead.
  Entry(const pagetest::PageClass& page, const std::string& name) {
    pluginhost::PluginTableInfo info;
    info.clsid = "{00000000-0000-0000-0000-000000000002}";
    info.displayName = name;
    info.plugin = com::ComPtr<IMPInitialise>(
        com::MakeObject<pagetest::PagedPlugin>(std::vector<CLSID>{page.Clsid()}).Get());
    table.SetInfo(info);
  }
  pluginhost::CPluginTable table;
};

/// Two songs, the frame's side of the plug-in windows and the windows it hooks.
struct Fixture {
  // `side` has to exist before `windows`, which takes its hooks when it is made, and `side` learns
  // of `windows` only through `Attach`. The song entry is put in the menu by hand, so that a test
  // can see where the plug-in entries land relative to it.
  Fixture() : page(pagetest::MakeKind(L"Red", Qt::red, QSize(160, 100))) {
    App();
    first = velmo.CreateSongDocument();
    second = velmo.CreateSongDocument();
    velmo.SetCurrentDocument(first);
    side = std::make_unique<FramePluginWindows>(
        FramePluginWindows::Context{&frame, [this] { return velmo.CurrentDocument(); },
                                    [this] { return velmo.Songs(); },
                                    [this](const MSG& message) {
                                      // Each message is recorded, but only Space is reported as
                                      // handled. The two answers let a test tell a key the frame
                                      // ran from one it passed over.
                                      keys.push_back(message);
                                      return message.wParam == ' ' ? 1 : 0;
                                    },
                                    [this] { ++barsShown; }},
        commands);
    windows = std::make_unique<pluginui::PluginWindows>(&frame, side->Hooks());
    side->Attach(windows.get());
    menu.addAction(MakeCommandAction(&menu, "&1 song1.mid", kSongWindowFirst));
    side->SetWindowMenu(&menu);
  }
  // The open frames are deleted first, while `windows` can still look them up and their tables
  // still live in `entries`.
  ~Fixture() {
    for (auto& entry : entries)
      if (pluginui::CPluginFrame* open = windows->FrameOf(entry->table)) delete open;
    // Left to the members' reverse order, `menu` and `entries` would be destroyed before
    // `windows`; the reset makes it go ahead of them.
    windows.reset();
  }
  pluginui::CPluginFrame* Open(song::CVelmoDoc* doc, const std::string& name) {
    // Held by pointer, so that an entry's table keeps its address when the vector grows; `FrameOf`
    // is asked with that same table later.
    entries.push_back(std::make_unique<Entry>(page, name));
    EXPECT_TRUE(windows->ShowPluginWindow(*doc->PluginManager(), entries.back()->table));
    return windows->FrameOf(entries.back()->table);
  }
  // Separators are left out, so positions here can differ from those in `menu.actions()`: with two
  // plug-in windows the song entry is at 2 here and at 3 there.
  std::vector<QString> Listed() {
    std::vector<QString> texts;
    for (QAction* action : menu.actions())
      if (!action->isSeparator()) texts.push_back(action->text());
    return texts;
  }

  // The order of the members matters from here on: `velmo` is built on `shell`, and the callbacks
  // in `side` use `velmo`, `keys` and `barsShown`, which are therefore declared before it and
  // destroyed after it.
  registry::testing::TestHome home;
  pluginhost::ScopedManagerFactory managers;
  IAppShell shell;
  CVelmoApp velmo{shell, {}, "/"};
  song::CVelmoDoc* first = nullptr;
  song::CVelmoDoc* second = nullptr;
  pagetest::PageClass page;
  QWidget frame;
  CommandDispatcher commands;
  std::vector<MSG> keys;
  // Counts the calls of the context's last callback, the one that asks for the floating bars.
  int barsShown = 0;
  std::unique_ptr<FramePluginWindows> side;
  std::unique_ptr<pluginui::PluginWindows> windows;
  std::vector<std::unique_ptr<Entry>> entries;
  QMenu menu;
};

TEST(FramePluginWindows, TheWindowMenuListsTheCurrentSongsPluginWindowsBeforeTheSongs) {
  Fixture f;
  pluginui::CPluginFrame* mixer = f.Open(f.first, "  Mixer");
  f.Open(f.first, "Lyrics");
  f.Open(f.second, "Other song's");
  f.side->UpdateWindowList(&f.menu);
  f.side->UpdateWindowList(&f.menu);  // rebuilt, not doubled
  // The leading spaces of "  Mixer" are gone, the second song's window is missing, and the song
  // entry keeps its own number 1.
  const std::vector<QString> expected = {"&1 Mixer", "&2 Lyrics", "&1 song1.mid"};
  EXPECT_EQ(f.Listed(), expected);
  EXPECT_TRUE(f.menu.actions().at(2)->isSeparator()) << "a separator before the song entries";

  // The second entry activates the second window; an entry past the windows does nothing.
  EXPECT_TRUE(f.commands.Dispatch(kFrameWindowFirst + 1));
  EXPECT_TRUE(QTest::qWaitForWindowActive(f.windows->FramesOf(f.first->PluginManager())[1]));
  // The command still counts as handled although only two windows are open, so `Dispatch` returns
  // true.
  EXPECT_TRUE(f.commands.Dispatch(kFrameWindowFirst + 5));

  // Closing a window takes it off the menu at once, while its frame still lives.
  ASSERT_TRUE(mixer->close());
  // The test does not call `UpdateWindowList` again: the close itself rebuilds the menu, and
  // Lyrics moves up from number 2 to 1.
  const std::vector<QString> afterClose = {"&1 Lyrics", "&1 song1.mid"};
  EXPECT_EQ(f.Listed(), afterClose);
}

TEST(FramePluginWindows, TwelveWindowsGiveNineEntriesAndOthersWhichOpensTheChosenOne) {
  Fixture f;
  for (int i = 0; i < 12; ++i) f.Open(f.first, "Window " + std::to_string(i + 1));
  f.side->UpdateWindowList(&f.menu);
  // Nine windows, "Others..." and the song entry make 11. "Others..." stands at index 9, which is
  // also its offset from `kFrameWindowFirst` when it is dispatched below.
  ASSERT_EQ(f.Listed().size(), 11u);
  EXPECT_EQ(f.Listed()[9], "Others...");

  // "Others..." lists all twelve; "Open" on the eleventh activates it.
  int listed = 0;
  // Queued before the dispatch because the dialog runs its own loop inside `Dispatch`; code placed
  // after that call would come too late to answer it.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* list = dialog->findChild<QListWidget*>("1003");
    ASSERT_NE(list, nullptr);
    listed = list->count();
    // Rows count from zero, so row 10 is the eleventh window, the same one as `FramesOf(...)[10]`
    // below.
    list->setCurrentRow(10);
    dialog->accept();
  });
  EXPECT_TRUE(f.commands.Dispatch(kFrameWindowFirst + 9));
  EXPECT_EQ(listed, 12);
  EXPECT_TRUE(QTest::qWaitForWindowActive(f.windows->FramesOf(f.first->PluginManager())[10]));
}

TEST(FramePluginWindows, OnlyTheCurrentSongsWindowsStayUpAcrossASongSwitch) {
  Fixture f;
  pluginui::CPluginFrame* mine = f.Open(f.first, "Mine");
  pluginui::CPluginFrame* theirs = f.Open(f.second, "Theirs");
  pluginui::CPluginFrame* pinned = f.Open(f.second, "Pinned");
  pinned->PinAction()->trigger();
  // Nothing in the fixture links `velmo` to `side`, so a song switch takes two steps here: set the
  // document, then tell `side`.
  f.velmo.SetCurrentDocument(f.second);
  f.side->ShowCurrentSongWindows();
  // The windows are hidden and shown by posted messages; without this the checks would still see
  // the state before the switch.
  QCoreApplication::processEvents();
  EXPECT_FALSE(mine->isVisible()) << "the other song's window hides";
  EXPECT_TRUE(theirs->isVisible());
  f.velmo.SetCurrentDocument(f.first);
  f.side->ShowCurrentSongWindows();
  QCoreApplication::processEvents();
  EXPECT_TRUE(mine->isVisible()) << "and comes back when its song is current again";
  EXPECT_FALSE(theirs->isVisible());
  EXPECT_TRUE(pinned->isVisible()) << "a pinned window stays";
}

TEST(FramePluginWindows, ASongRemembersItsActiveWindowAndTakesItBackOnMessage1129) {
  Fixture f;
  pluginui::CPluginFrame* first = f.Open(f.first, "First");
  pluginui::CPluginFrame* second = f.Open(f.first, "Second");
  QWidget other;
  other.show();
  const auto activate = [](QWidget* window) {
    QCoreApplication::processEvents();  // the hints show the song's windows by posted messages
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
  };
  ASSERT_TRUE(activate(second));
  f.velmo.SetCurrentDocument(f.second);
  // The argument is the song being left, and `velmo` already names the new one. The window active
  // at this moment is the one remembered for the song that was left.
  f.side->CurrentSongChanged(f.first);  // the first song remembers its second window
  f.velmo.SetCurrentDocument(f.first);
  f.side->CurrentSongChanged(f.second);
  // Puts the wrong window in front on purpose, so that `second` can become active only through the
  // remembered place.
  ASSERT_TRUE(activate(first));
  f.side->OnPluginFrameActivated();
  EXPECT_TRUE(QTest::qWaitForWindowActive(second)) << "the remembered window is active again";
  EXPECT_EQ(f.barsShown, 0);

  // Taken once: the next message only shows the floating bars.
  f.side->OnPluginFrameActivated();
  EXPECT_EQ(f.barsShown, 1);
  // While a window that is no plug-in window is active, the bars show; the place is gone too.
  f.velmo.SetCurrentDocument(f.second);
  // Leaves the first song and returns to it once more, which gives it a fresh remembered window
  // for the next call to use up.
  f.side->CurrentSongChanged(f.first);
  f.velmo.SetCurrentDocument(f.first);
  f.side->CurrentSongChanged(f.second);
  ASSERT_TRUE(activate(&other));
  f.side->OnPluginFrameActivated();
  EXPECT_EQ(f.barsShown, 2);
  ASSERT_TRUE(activate(first));
  f.side->OnPluginFrameActivated();
  EXPECT_EQ(f.barsShown, 3);
  // Had the remembered place survived the call made while `other` was active, `second` would be in
  // front now.
  EXPECT_EQ(QApplication::activeWindow(), first);
}

TEST(FramePluginWindows, TileAndCascadeArrangeTheCurrentSongsWindowsAndCloseAllClosesThem) {
  Fixture f;
  std::vector<pluginui::CPluginFrame*> mine;
  for (const char* name : {"One", "Two", "Three"}) mine.push_back(f.Open(f.first, name));
  pluginui::CPluginFrame* theirs = f.Open(f.second, "Theirs");
  const QRect theirPlace = theirs->geometry();
  const QRect area = f.frame.screen()->availableGeometry();
  ASSERT_TRUE(f.commands.Dispatch(57651));
  // Four windows share the height: the frame and the song's three. With a height of 800 each gets
  // 200, so the frame starts at the top and the third plug-in window 600 below it.
  const int share = area.height() / 4;
  EXPECT_EQ(f.frame.geometry(), QRect(area.left(), area.top(), area.width(), share)) << "the frame first";
  // Frames included: a window's frame takes from its share.
  EXPECT_EQ(mine[2]->frameGeometry(), QRect(area.left(), area.top() + 3 * share, area.width(), share));
  EXPECT_EQ(theirs->geometry(), theirPlace) << "another song's window stays";
  ASSERT_TRUE(f.commands.Dispatch(57652));
  // This command sets the same four side by side: the frame has the first quarter of the width, so
  // the first plug-in window starts one quarter in.
  EXPECT_EQ(mine[0]->frameGeometry(),
            QRect(area.left() + area.width() / 4, area.top(), area.width() / 4, area.height()));
  ASSERT_TRUE(f.commands.Dispatch(57650));
  // A tenth is subtracted rather than nine tenths taken, since integer division makes them differ:
  // 805 - 805 / 10 is 725, while 805 * 9 / 10 is 724.
  const QSize cascaded(area.width() - area.width() / 10, area.height() - area.height() / 10);
  EXPECT_EQ(mine[0]->frameGeometry().size(), cascaded);
  EXPECT_LE(mine[0]->x(), mine[1]->x());
  EXPECT_LE(mine[2]->x(), f.frame.x()) << "the frame last";

  ASSERT_TRUE(f.commands.Dispatch(33061));
  // Closed frames are deleted later, by a deferred delete event. It is sent explicitly here
  // because no event loop runs to do it, and until then the frames still exist.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(f.windows->FramesOf(f.first->PluginManager()).empty());
  EXPECT_EQ(f.windows->FramesOf(f.second->PluginManager()).size(), 1u);
}

// Uses `QtAppShell` instead of the fixture: here `SetCurrentDocument` alone must reach the
// windows, with no call to `ShowCurrentSongWindows` from the test.
TEST(FramePluginWindows, ASongSwitchMadeOutsideTheFrameHidesTheOtherSongsWindows) {
  App();
  registry::testing::TestHome home;
  pluginhost::ScopedManagerFactory managers;
  QtAppShell shell;
  CVelmoApp velmo(shell, {}, "/");
  shell.SetApp(&velmo);
  song::CVelmoDoc* first = velmo.CreateSongDocument();
  song::CVelmoDoc* second = velmo.CreateSongDocument();
  velmo.SetCurrentDocument(first);
  ASSERT_TRUE(shell.CreateMainFrame(*first));
  const pagetest::PageClass page(pagetest::MakeKind(L"Red", Qt::red, QSize(160, 100)));
  Entry entry(page, "Mine");
  ASSERT_TRUE(shell.PluginWindows()->ShowPluginWindow(*first->PluginManager(), entry.table));
  auto* windows = static_cast<pluginui::PluginWindows*>(shell.PluginWindows());
  pluginui::CPluginFrame* mine = windows->FrameOf(entry.table);
  ASSERT_NE(mine, nullptr);
  velmo.SetCurrentDocument(second);  // as the opening road or a plug-in would
  QCoreApplication::processEvents();
  EXPECT_FALSE(mine->isVisible());
  velmo.SetCurrentDocument(first);
  QCoreApplication::processEvents();
  EXPECT_TRUE(mine->isVisible());
  // The window goes while its table and the shell's frame are still there; `entry` is a local and
  // would be destroyed at the end of the test.
  delete mine;
  shell.DestroyFrame();
}

TEST(FramePluginWindows, APagesKeysReachTheFrameThroughItsSiteAndHelpGoesToTheActiveWindow) {
  Fixture f;
  pluginui::CPluginFrame* window = f.Open(f.first, "Keys");
  pagetest::TestPageControl* page = pagetest::LastActivated(f.page.Clsid());
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->Site(), nullptr);
  MSG space{nullptr, pluginpages::WM_KEYDOWN, ' ', 1};
  // The callback's 1 comes back to the page as `S_OK` and its 0, for Q below, as `S_FALSE`. Both
  // messages are recorded, hence two in `keys`.
  EXPECT_EQ(page->Site()->TranslateAccelerator(&space), S_OK) << "the frame ran it";
  MSG other{nullptr, pluginpages::WM_KEYDOWN, 'Q', 1};
  EXPECT_EQ(page->Site()->TranslateAccelerator(&other), S_FALSE);
  ASSERT_EQ(f.keys.size(), 2u);
  EXPECT_EQ(f.keys[0].wParam, static_cast<WPARAM>(' '));

  // Help: without a current song nothing; with one, the active plug-in window's page.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  // Drops the calls made while the window opened, so that the counts below hold only what the help
  // command causes.
  pagetest::CallLog().clear();
  f.velmo.SetCurrentDocument(nullptr);
  f.commands.Dispatch(kHelpCommand);
  EXPECT_TRUE(pagetest::CallsStartingWith("Red:Help").empty());
  f.velmo.SetCurrentDocument(f.first);
  f.commands.Dispatch(kHelpCommand);
  EXPECT_EQ(pagetest::CallsStartingWith("Red:Help").size(), 1u);
}

// `gone` is on the heap so that the test can delete it while the plug-in window is still open.
TEST(FramePluginWindows, AWindowThatOutlivesTheFrameNoLongerCallsIt) {
  Fixture f;
  auto* gone = new QWidget;
  // This key callback answers 1 to everything, so the `S_FALSE` checked below can only mean that
  // it was not called.
  FramePluginWindows side({gone, [&f] { return f.velmo.CurrentDocument(); }, [&f] { return f.velmo.Songs(); },
                           [&f](const MSG& message) {
                             f.keys.push_back(message);
                             return 1;
                           },
                           {}},
                          f.commands);
  // Given no frame widget, unlike in the fixture, so the plug-in window does not go down with
  // `gone`.
  pluginui::PluginWindows windows(nullptr, side.Hooks());
  side.Attach(&windows);
  side.SetWindowMenu(&f.menu);
  Entry entry(f.page, "Late");
  ASSERT_TRUE(windows.ShowPluginWindow(*f.first->PluginManager(), entry.table));
  delete gone;
  pagetest::TestPageControl* page = pagetest::LastActivated(f.page.Clsid());
  ASSERT_NE(page, nullptr);
  MSG space{nullptr, pluginpages::WM_KEYDOWN, ' ', 1};
  EXPECT_EQ(page->Site()->TranslateAccelerator(&space), S_FALSE);
  EXPECT_TRUE(f.keys.empty());
  ASSERT_TRUE(windows.FrameOf(entry.table)->close()) << "closing tells no one";
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(windows.FrameOf(entry.table), nullptr);
}

TEST(AcceleratorFilter, KeysInAPluginWindowGoToItsPageAndItsKeyMessagesToTheShortcuts) {
  App();
  CommandDispatcher commands;
  std::vector<std::uint16_t> ran;
  commands.On(kPlay, [&](std::uint16_t command) { ran.push_back(command); });
  // Space plays; Home (an extended key) plays too.
  AcceleratorFilter filter(
      [](std::uint8_t flags, std::uint16_t key) -> std::uint16_t {
        // The lookup matches the flags exactly, so Home with the extended flag and Home without it
        // are different keys; 0 means no command.
        const std::uint8_t plain = FVIRTKEY | FNOINVERT;
        if (key == ' ' && flags == plain) return kPlay;
        if (key == 36 && flags == (plain | kExtendedKey)) return kPlay;
        return 0;
      },
      commands);
  struct Case {
    const char* name;
    MSG message;
    bool runs;
  } cases[] = {
      {"key-down", {nullptr, pluginpages::WM_KEYDOWN, ' ', 1}, true},
      {"the typed character", {nullptr, pluginpages::WM_CHAR, ' ', 1}, false},
      {"key-up", {nullptr, pluginpages::WM_KEYUP, ' ', 1}, false},
      {"extended Home", {nullptr, pluginpages::WM_KEYDOWN, 36, 1 | pluginpages::kExtendedKeyBit}, true},
      {"keypad Home", {nullptr, pluginpages::WM_KEYDOWN, 36, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ran.clear();
    // The result and the command have to agree: 1 with one run, 0 with none. The typed character
    // carries the same ' ' as the key-down, so if it counted too, one press of Space would play
    // twice.
    EXPECT_EQ(filter.TranslateKeyMessage(c.message), c.runs ? 1 : 0);
    EXPECT_EQ(ran.size(), c.runs ? 1u : 0u);
  }

  // Installed, the filter runs Space in an ordinary window but not in a plug-in window.
  App().installEventFilter(&filter);
  QWidget plain;
  pluginui::CPinFrame pin(nullptr);
  for (QWidget* target : {&plain, static_cast<QWidget*>(&pin)}) {
    ran.clear();
    QTest::keyClick(target, Qt::Key_Space);
    // `keyClick` sends a press and a release, so a count of 1 also shows that the release runs
    // nothing. The pin frame stands for a plug-in window and must get the key itself.
    EXPECT_EQ(ran.size(), target == &plain ? 1u : 0u);
  }
  App().removeEventFilter(&filter);
}

} // namespace
} // namespace app
