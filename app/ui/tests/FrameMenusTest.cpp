// The frame's menus from a fixture plug-in list: id ranges, the mixer checks, the plug-ins
// kept out of the menus, the window list, the Undo text, and shortcuts through the filter.
#include "app/store/CommandTables.h"
#include "app/ui/AcceleratorFilter.h"
#include "app/ui/CommandDispatcher.h"
#include "app/ui/CommandText.h"
#include "app/ui/FrameMenu.h"
#include "app/ui/KeyMapping.h"
#include "app/ui/PluginMenus.h"

#include <QAction>
#include "app/ui/tests/TestApp.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <set>

namespace app {
namespace {

using testing::App;

// One id per action in menu order, separators and pop-up titles included, so comparing with a full
// list proves both the order and that nothing else is in the menu. The argument must not be null.
std::vector<std::uint16_t> Commands(const QMenu* menu) {
  std::vector<std::uint16_t> ids;
  for (const QAction* action : menu->actions()) ids.push_back(CommandOf(action));
  return ids;
}

// Looks at the menu's own actions only, not inside its pop-ups, and passes over a plain item that
// has the wanted text. The title must match exactly, with any "&" or tab part.
QMenu* FindPopup(const QMenu* menu, const QString& title) {
  for (QAction* action : menu->actions())
    if (action->menu() && action->text() == title) return action->menu();
  return nullptr;
}

// Bit 0x10 sets the two kinds apart: with it an entry becomes one item at 500 plus its index,
// without it a pop-up whose two items are at 650 and 800 plus the index.
constexpr std::uint32_t kTool = 0x2 | 0x10;
constexpr std::uint32_t kWindow = 0x2;

// The id comes from the entry's own index, so index 128 would give 628. That entry gets no item,
// and the count leaves it out too.
TEST(PluginMenus, ToolPluginsInListOrderAndIndex128GetsNoItem) {
  App();
  QMenu menu;
  const std::vector<PluginMenuEntry> entries = {
      {kTool, 0, 0, "Mixer"}, {kTool, 0, 1, "Arranger"}, {kTool, 0, 2, "Lyrics"},
      {kTool, 0, 128, "Beyond"}};
  const PluginMenuResult result = BuildPluginMenu(&menu, entries, false, 0, -1, {});
  EXPECT_EQ(result.count, 3);
  EXPECT_EQ(Commands(&menu), (std::vector<std::uint16_t>{500, 501, 502}));
  EXPECT_EQ(menu.actions()[1]->text(), "Arranger");
}

// Index 3 gives 653 to open and 803 to unload. The loaded check is on the pop-up's own entry in
// the parent menu, not on the items inside it.
TEST(PluginMenus, WindowPluginsGetOpenAndUnloadCheckedWhenLoaded) {
  App();
  QMenu menu;
  menu.addAction(MakeCommandAction(&menu, "After", 33110));
  const std::vector<PluginMenuEntry> entries = {{kWindow, 0, 3, "Guitar"}, {kWindow, 0, 4, "Lesson"}};
  // Asked with the plug-in's index, not its place in the list: "Lesson" is second here but answers
  // to 4.
  const auto loaded = [](std::uint32_t index) { return index == 4; };
  // Position 0 puts both pop-ups ahead of the item already there, which therefore ends up third.
  EXPECT_EQ(BuildPluginMenu(&menu, entries, false, 0, 0, loaded).count, 2);
  ASSERT_EQ(menu.actions().size(), 3);
  QMenu* guitar = menu.actions()[0]->menu();
  ASSERT_NE(guitar, nullptr);
  EXPECT_EQ(Commands(guitar), (std::vector<std::uint16_t>{653, 803}));
  EXPECT_FALSE(menu.actions()[0]->isChecked());
  EXPECT_TRUE(menu.actions()[1]->isChecked());
  EXPECT_EQ(CommandOf(menu.actions()[2]), 33110);
}

// Each entry breaks a single rule and is offered to the MIDI and the audio build in turn, so it
// cannot pass one test by landing in the other menu.
TEST(PluginMenus, HiddenEntriesAreInNoMenu) {
  App();
  struct Case {
    PluginMenuEntry entry;
    const char* why;
  };
  const Case cases[] = {
      {{0x2, 0x4, 0, "Hidden native"}, "NativeType 0x4"},
      {{0x2 | 0x4, 0, 0, "Hidden"}, "Type 0x4"},
      {{0x10, 0, 0, "No menu bit"}, "no Type 0x2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    QMenu midi, audio;
    EXPECT_EQ(BuildPluginMenu(&midi, {c.entry}, false, 0, -1, {}).count, 0);
    BuildPluginMenu(&audio, {c.entry}, true, -1, -1, {});
    EXPECT_TRUE(midi.actions().isEmpty());
    EXPECT_TRUE(audio.actions().isEmpty());
  }
}

// Three mixers share one pop-up, so the count is 1 and not 3. B and C both report loaded, yet the
// check goes to B alone.
TEST(PluginMenus, OnlyTheFirstLoadedMixerIsChecked) {
  App();
  QMenu view;
  const std::vector<PluginMenuEntry> entries = {
      {kWindow, 0x2, 0, "Mixer A"}, {kWindow, 0x2, 1, "Mixer B"}, {kWindow, 0x2, 2, "Mixer C"}};
  const auto loaded = [](std::uint32_t index) { return index >= 1; };
  const PluginMenuResult result = BuildPluginMenu(&view, entries, true, 0, 0, loaded);
  EXPECT_EQ(result.count, 1);
  EXPECT_EQ(result.firstMixerCommand, 650);
  QMenu* mixers = FindPopup(&view, "Audio Mixer");
  ASSERT_NE(mixers, nullptr);
  // The checks are read after this call only, so the test says nothing about the checks
  // BuildPluginMenu itself leaves.
  UpdateMixerChecks(mixers, entries, loaded);
  std::vector<bool> checks;
  for (const QAction* action : mixers->actions()) checks.push_back(action->isChecked());
  EXPECT_EQ(checks, (std::vector<bool>{false, true, false}));
}

TEST(PluginMenus, MainMenuPlaceholdersAreReplaced) {
  App();
  CommandDispatcher dispatcher;
  QMenuBar bar;
  FillMenuBar(&bar, MainMenu(), dispatcher);
  std::vector<QMenu*> popups;
  for (QAction* action : bar.actions()) popups.push_back(action->menu());
  // The pop-ups are addressed by position from here on, so a menu of another size must stop the
  // test before an index goes wrong.
  ASSERT_EQ(popups.size(), 8u);
  // The two tools differ in NativeType: 0x8 sends "Synth Editor" to View, while "Arranger" goes to
  // the plug-in menu. Of the two jobs, 0x40 leads to the MIDI pop-up and 0x20 to the audio one.
  const std::vector<PluginMenuEntry> entries = {
      {kTool, 0, 0, "Arranger"},
      {0x1 | 0x400 | 0x40, 0, 1, "Quantize"},
      {0x1 | 0x400 | 0x20, 0, 2, "Normalize"},
      {kTool, 0x8, 3, "Synth Editor"},
  };
  CompleteMainMenu(popups, entries, {});
  EXPECT_EQ(Commands(popups[5]), (std::vector<std::uint16_t>{500}));
  // Filling the job pop-ups further down must leave the head of this menu alone.
  EXPECT_EQ(CommandOf(popups[1]->actions()[0]), kUndoCommand);
  EXPECT_EQ(Commands(FindPopup(popups[1], "MIDI Plug-in Job")), (std::vector<std::uint16_t>{32859}));
  EXPECT_EQ(Commands(FindPopup(popups[1], "Audio Plug-in Job")), (std::vector<std::uint16_t>{32962}));
  // Neither job belongs here, so the pop-up exists but holds nothing, not even its placeholder.
  EXPECT_TRUE(FindPopup(popups[1], "Effect")->actions().isEmpty());
  EXPECT_EQ(Commands(FindPopup(popups[4], "Default Window")), (std::vector<std::uint16_t>{33334}));
  // Each page of the two setup sheets has its own Setup entry.
  EXPECT_EQ(Commands(FindPopup(popups[4], "MIDI")), (std::vector<std::uint16_t>{32790, 32791, 32792, 32793, 32794}));
  EXPECT_EQ(Commands(FindPopup(popups[4], "Audio")), (std::vector<std::uint16_t>{32795, 32796}));
  // View: the mixer pop-up at mixer position 0, then the audio tool plug-in.
  EXPECT_EQ(popups[2]->actions()[0]->text(), "Audio Mixer");
  // 500 plus index 3. The mixer pop-up stands above it although no entry in this list is a mixer.
  EXPECT_EQ(CommandOf(popups[2]->actions()[1]), 503);
}

TEST(PluginMenus, ItemsOfThePluginPopUpsRunTheirCommandsOnce) {
  App();
  CommandDispatcher dispatcher;
  std::vector<std::uint16_t> ran;
  // Takes every id but 0, so an item connected twice shows up as its id recorded twice.
  dispatcher.On(1, 65535, [&ran](std::uint16_t command) { ran.push_back(command); });
  QMenuBar bar;
  FillMenuBar(&bar, MainMenu(), dispatcher);
  std::vector<QMenu*> popups;
  for (QAction* action : bar.actions()) popups.push_back(action->menu());
  const std::vector<PluginMenuEntry> entries = {{kWindow, 0x2, 0, "Mixer"}, {kWindow, 0, 1, "Host"}};
  CompleteMainMenu(popups, entries, {});
  // Connecting the completed menus again connects only the pop-ups the plug-ins brought.
  for (QMenu* popup : popups) {
    ConnectCommands(popup, dispatcher);
    ConnectCommands(popup, dispatcher);
  }
  QMenu* mixers = FindPopup(popups[2], "Audio Mixer");
  QMenu* host = FindPopup(popups[5], "Host");
  ASSERT_TRUE(mixers && host);
  mixers->actions()[0]->trigger();
  host->actions()[0]->trigger();
  host->actions()[1]->trigger();
  // The mixer at index 0 gives 650; the host at index 1 gives 651 and then 801. A second
  // connection would make the list begin 650, 650.
  EXPECT_EQ(ran, (std::vector<std::uint16_t>{650, 651, 801}));
  ran.clear();
  popups[0]->actions()[0]->trigger();  // a fixed item, connected when the menu was filled
  EXPECT_EQ(ran.size(), 1u);
}

TEST(PluginMenus, MissingPlaceholderLeavesTheMenu) {
  App();
  QMenu plugin;
  plugin.addAction(MakeCommandAction(&plugin, "Something else", 33110));
  // Seven of the eight pop-ups are null, so CompleteMainMenu has to pass over them as well as over
  // a menu that has no placeholder to replace.
  std::vector<QMenu*> popups(8, nullptr);
  popups[5] = &plugin;
  CompleteMainMenu(popups, {{kTool, 0, 0, "Arranger"}}, {});
  EXPECT_EQ(Commands(&plugin), (std::vector<std::uint16_t>{33110}));
}

TEST(PluginMenus, WindowListShowsNineEntriesAndOthers) {
  App();
  QMenu window;
  // The list is built in front of the item with this id, which must survive each rebuild.
  window.addAction(MakeCommandAction(&window, "Song", kSongWindowFirst));
  std::vector<QString> titles;
  for (int i = 1; i <= 12; ++i) titles.push_back(QStringLiteral("  Window %1").arg(i));
  UpdateWindowList(&window, titles, kFrameWindowFirst, kSongWindowFirst);
  UpdateWindowList(&window, titles, kFrameWindowFirst, kSongWindowFirst);  // rebuilt, not doubled
  const QList<QAction*> actions = window.actions();
  // Nine numbered windows, "Others...", a separator and the fixed item make 12; that there are
  // also 12 titles is chance.
  ASSERT_EQ(actions.size(), 12);
  // The title's leading spaces are dropped before the number is put in front.
  EXPECT_EQ(actions[0]->text(), "&1 Window 1");
  EXPECT_EQ(CommandOf(actions[8]), 32838);
  EXPECT_EQ(actions[9]->text(), "Others...");
  EXPECT_EQ(CommandOf(actions[9]), 32839);
  EXPECT_TRUE(actions[10]->isSeparator());
  EXPECT_EQ(CommandOf(actions[11]), kSongWindowFirst);
  // With no titles the separator goes as well, and only the fixed item is left.
  UpdateWindowList(&window, {}, kFrameWindowFirst, kSongWindowFirst);
  EXPECT_EQ(window.actions().size(), 1);
}

TEST(PluginMenus, LayoutEntriesFollowTheStoredLayoutsAfterASeparatorAtMostFive) {
  App();
  struct Case {
    const char* name;
    std::vector<std::string> layouts;
    std::vector<QString> texts;  // after "Set...", "-" for the separator
  } cases[] = {
      {"none", {}, {}},
      {"two", {"Mixing", "Lyrics"}, {"-", "Mixing", "Lyrics"}},
      {"seven", {"1", "2", "3", "4", "5", "6", "7"}, {"-", "1", "2", "3", "4", "5"}},
  };
  QMenu layout;
  layout.addAction(MakeCommandAction(&layout, "Set...", 32816));
  // Each case rebuilds the entries of the one before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateLayoutMenu(&layout, c.layouts);
    const QList<QAction*> actions = layout.actions();
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(c.texts.size() + 1));
    EXPECT_EQ(CommandOf(actions[0]), 32816);
    for (std::size_t i = 0; i < c.texts.size(); ++i) {
      const QAction* action = actions[static_cast<qsizetype>(i + 1)];
      if (c.texts[i] == "-") {
        EXPECT_TRUE(action->isSeparator());
      } else {
        EXPECT_EQ(action->text(), c.texts[i]);
        // Text 0 is the separator, so the first layout is at i = 1 and gets kLayoutFirst itself;
        // the fifth, at i = 5, gets kLayoutFirst + 4.
        EXPECT_EQ(CommandOf(action), kLayoutFirst + i - 1);
      }
    }
  }
}

TEST(FrameMenu, UndoTextCarriesStepNameAndShortcut) {
  App();
  CommandDispatcher dispatcher;
  dispatcher.On(kUndoCommand, [](std::uint16_t) {});
  // Redo has a handler, so it is greyed below because there is no step to redo, not because nobody
  // handles it.
  dispatcher.On(kRedoCommand, [](std::uint16_t) {});
  dispatcher.On(32807, [](std::uint16_t) {});
  dispatcher.OnUpdate(32807, [](std::uint16_t, CommandState& state) { state.checked = true; });
  QMenu edit;
  FillMenu(&edit, {{"&Undo \tCtrl+Z", kUndoCommand, {}}, {"&Redo \tCtrl+Y", kRedoCommand, {}},
                   {"Insert Track", 32807, {}}, {"Not built", 32808, {}}},
           dispatcher);
  MenuTextSource source;
  // The shortcut shown comes from here and not from the text the item was made with: Redo gets
  // none and so loses its tab and "Ctrl+Y".
  source.shortcutText = [](std::uint16_t command) {
    return command == kUndoCommand ? std::string("Ctrl+Z") : std::string();
  };
  // False means there is no such step. For Undo the name goes between the label, whose trailing
  // space parts them, and the tab.
  source.stepName = [](bool redo, std::string& name) {
    if (redo) return false;
    name = "Insert Track";
    return true;
  };
  RefreshMenu(&edit, dispatcher, source);
  RefreshMenu(&edit, dispatcher, source);  // the name is not added twice
  const QList<QAction*> actions = edit.actions();
  EXPECT_EQ(actions[0]->text(), "&Undo Insert Track\tCtrl+Z");
  EXPECT_TRUE(actions[0]->isEnabled());
  EXPECT_EQ(actions[1]->text(), "&Redo ");
  EXPECT_FALSE(actions[1]->isEnabled());
  EXPECT_TRUE(actions[2]->isChecked());
  EXPECT_FALSE(actions[3]->isEnabled()) << "a command nobody handles is disabled";
}

// 510 lies in the range but runs the handler set for it alone, which records 1. 520 is in the
// range too, but its update handler disables it, so Dispatch returns false and nothing runs. 628
// is one past the end.
TEST(CommandDispatcher, RangesAndUpdateHandlersDecide) {
  CommandDispatcher dispatcher;
  std::vector<std::uint16_t> ran;
  dispatcher.On(500, 627, [&](std::uint16_t command) { ran.push_back(command); });
  dispatcher.On(510, [&](std::uint16_t) { ran.push_back(1); });
  dispatcher.OnUpdate(520, [](std::uint16_t, CommandState& state) { state.enabled = false; });
  EXPECT_TRUE(dispatcher.Dispatch(500));
  EXPECT_TRUE(dispatcher.Dispatch(510));
  EXPECT_FALSE(dispatcher.Dispatch(520));
  EXPECT_FALSE(dispatcher.Dispatch(628));
  EXPECT_EQ(ran, (std::vector<std::uint16_t>{500, 1}));
}

/// Presses and releases `key` on `target`.
void PressKey(QWidget* target, Qt::Key key, const QString& text) {
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent event(type, key, Qt::NoModifier, text);
    // Goes straight to the target whichever widget has the focus, but still through the filters
    // installed on the application. It returns once the event is handled, so a local event will
    // do.
    QApplication::sendEvent(target, &event);
  }
}

TEST(AcceleratorFilter, ShortcutRunsItsCommandButAnEditKeepsItsKeys) {
  App();
  CommandDispatcher dispatcher;
  int played = 0;
  dispatcher.On(50012, [&](std::uint16_t) { ++played; });
  std::uint8_t spaceFlags = 0;
  std::uint16_t spaceKey = 0;
  ASSERT_TRUE(FromQtKey(QKeyCombination(Qt::Key_Space), spaceFlags, spaceKey));
  AcceleratorFilter filter(
      [&](std::uint8_t flags, std::uint16_t key) -> std::uint16_t {
        // 0 stands for a key without a command.
        return flags == spaceFlags && key == spaceKey ? 50012 : 0;
      },
      dispatcher);
  qApp->installEventFilter(&filter);
  QWidget window;
  auto* edit = new QLineEdit(&window);
  auto* other = new QWidget(&window);
  other->setFocusPolicy(Qt::StrongFocus);
  window.show();
  window.activateWindow();
  // A widget becomes the application's focus widget only in an active window, so the activation
  // has to be processed before the focus is checked.
  QApplication::processEvents();
  other->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), other);
  PressKey(other, Qt::Key_Space, " ");
  EXPECT_EQ(played, 1);
  PressKey(other, Qt::Key_A, "a");
  EXPECT_EQ(played, 1);
  edit->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), edit);
  PressKey(edit, Qt::Key_Space, " ");
  EXPECT_EQ(played, 1);
  // Shows that the key reached the edit and was not merely swallowed without running the command.
  EXPECT_EQ(edit->text(), " ");
  // A widget that takes text input by the input method (a web page's field) keeps its keys too.
  other->setAttribute(Qt::WA_InputMethodEnabled);
  other->setFocus();
  PressKey(other, Qt::Key_Space, " ");
  EXPECT_EQ(played, 1);
  // Without a focus widget the keys Qt delivers to the window count.
  other->clearFocus();
  // Makes the widget an ordinary one again, so that the later presses on it can count.
  other->setAttribute(Qt::WA_InputMethodEnabled, false);
  PressKey(&window, Qt::Key_Space, " ");
  EXPECT_EQ(played, 2);
  // While a menu or a modal dialog is open, the keys are its own.
  other->setFocus();
  QMenu menu;
  menu.addAction(QStringLiteral("Item"));
  menu.popup(QPoint(0, 0));
  ASSERT_EQ(QApplication::activePopupWidget(), &menu);
  PressKey(&menu, Qt::Key_Space, " ");
  // Sent to the widget behind the menu, where the same key ran the command before: the open menu
  // decides, not the target.
  PressKey(other, Qt::Key_Space, " ");
  EXPECT_EQ(played, 2) << "a key typed into the open menu";
  menu.close();
  QDialog dialog;
  dialog.setWindowModality(Qt::ApplicationModal);
  auto* button = new QPushButton(QStringLiteral("OK"), &dialog);
  dialog.show();
  button->setFocus();
  ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
  PressKey(button, Qt::Key_Space, " ");
  EXPECT_EQ(played, 2) << "a key typed into the open dialog";
  dialog.close();
  // The same press counts again once menu and dialog are closed, so the block lasts no longer than
  // they do.
  PressKey(other, Qt::Key_Space, " ");
  EXPECT_EQ(played, 3);
  // Taken off while the dispatcher and the key variables its lookup refers to still exist.
  qApp->removeEventFilter(&filter);
}

} // namespace
} // namespace app

namespace app {
namespace {

// The short name is the second of the parts separated by line breaks, as in "Status\nShort"; a
// text without a line break is used whole.
TEST(CommandText, ShortNamesAndTheClearText) {
  struct Case {
    const char* commandString;
    const char* shortName;
  };
  for (const Case c : {Case{"Play\nPlay\nTransport Bar", "Play"}, Case{"Status only", "Status only"},
                       Case{"Status\nShort", "Short"}, Case{"\n\nCategory", ""}}) {
    SCOPED_TRACE(c.commandString);
    EXPECT_EQ(MakeTooltipText(c.commandString), c.shortName);
  }
  EXPECT_EQ(LoadTooltipText(50012), "Play Stop");
  EXPECT_EQ(LoadTooltipText(1), "");
  EXPECT_EQ(ClearCommandText("Clear", ""), "Clear : ---");
  // Only the file name is shown, without its folders.
  EXPECT_EQ(ClearCommandText("Clear", "/home/u/songs/Default.mid"), "Clear : Default.mid");
}

} // namespace
} // namespace app
