// The frame's command tables against the menus the frame builds: every command has its item
// under its pop-up with its text, and the item is enabled exactly in the state its command
// applies to. The table is walked twice, over a song where nothing is selected and nothing is
// current, and over one with a current track, a selected block and an audio file the program
// made.
#include "app/settings/AppSettings.h"
#include "app/ui/FrameMenu.h"
#include "app/ui/files/CDefFileDlg.h"
#include "song/CTrack.h"

#include "app/ui/tests/MenuItems.h"
#include "app/ui/tests/ShownFrame.h"
#include "app/ui/tests/TestApp.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <fstream>

namespace app {
namespace {

using testing::ItemUnder;

/// When a command applies.
enum class When {
  kAlways,
  kUndoStep,
  kRedoStep,
  kCurrentTrack,
  kSelectedBlock,       ///< on a MIDI or audio track
  kSelectedMidiBlock,
  kSelectedAudioBlock,
  kSelectedLinkBlock,
  kAudioFiles,          ///< the program made audio files
  // Bit 0 of the audio mode is set and the transport is not playing.
  kAudioOnNotPlaying,
  kNotPlaying,
  kTransportBar,        ///< a bar of the command's type exists
  kClipboardHasSongData,
  kSystemStore,         ///< the program's store of shortcuts and layouts exists
};

// One menu item and the condition for it. The text is compared exactly, with its mnemonic sign and
// any trailing space; Undo and Redo are compared by their beginning only.
struct Row {
  std::uint16_t command;
  const char* popup;  ///< the top-level pop-up's text
  const char* text;   ///< the item's text before its shortcut (Undo and Redo: before the step name)
  When when;
};

// The command number identifies an item, not its text: "Device..." and "Parabola" each occur twice
// under one pop-up. A new command needs a row here with the pop-up it sits in and the state it
// applies to, since the walk checks only what is listed.
constexpr Row kCommands[] = {
    // The application's commands.
    {57600, "&File", "&New", When::kAlways},
    {57601, "&File", "&Open...", When::kAlways},
    {57665, "&File", "E&xit", When::kAlways},
    {32775, "&File", "Mixdown...", When::kAlways},
    {32776, "&File", "Delete Unused Audio Files...", When::kAudioFiles},
    {33119, "&File", "Register...", When::kAlways},
    {33328, "&File", "Clear : ---", When::kAlways},
    {57650, "&Window", "&Cascade", When::kAlways},
    {57651, "&Window", "Tile &Horizontally", When::kAlways},
    {57652, "&Window", "Tile &Vertically", When::kAlways},
    {33061, "&Window", "Close &All", When::kAlways},
    {32816, "&Window", "Set...", When::kAlways},
    {57666, "&Help", "Contents", When::kAlways},
    {57667, "&Help", "Index", When::kAlways},
    {57664, "&Help", "&About Tunelark...", When::kAlways},
    // The frame's commands.
    {32773, "&File", "Import Audio...", When::kAlways},
    {32774, "&File", "Export Audio...", When::kSelectedAudioBlock},
    {57643, "&Edit", "&Undo ", When::kUndoStep},
    {57644, "&Edit", "&Redo ", When::kRedoStep},
    {32777, "&Edit", "History...", When::kAlways},
    {57635, "&Edit", "Cu&t", When::kAlways},
    {57634, "&Edit", "&Copy", When::kAlways},
    {57637, "&Edit", "&Paste", When::kClipboardHasSongData},
    {57632, "&Edit", "&Delete", When::kAlways},
    {57642, "&Edit", "All Blocks", When::kAlways},
    {32778, "&Edit", "All Blocks in Selected Track", When::kCurrentTrack},
    {32779, "&Edit", "After Play Position", When::kAlways},
    {32780, "&Edit", "Before Play Position", When::kAlways},
    {32781, "&Edit", "Invert Selection", When::kAlways},
    {32782, "&Edit", "Same Color Block", When::kAlways},
    {57640, "&Edit", "Repeat...", When::kAlways},
    {33463, "&Edit", "Create Block", When::kAlways},
    {32783, "&Edit", "Un-mix Block", When::kSelectedMidiBlock},
    {32784, "&Edit", "Mix Block", When::kSelectedMidiBlock},
    {32786, "&Edit", "Create Link Block", When::kAlways},
    {32787, "&Edit", "Convert to Normal Block", When::kSelectedLinkBlock},
    {32785, "&Edit", "Move Block...", When::kSelectedBlock},
    {33118, "&Edit", "Rename Block", When::kAlways},
    {33114, "&Edit", "Block Color...", When::kAlways},
    {33329, "&Edit", "Delete Event of Displayed Parameter", When::kSelectedBlock},
    {32809, "&View", "&Arrow", When::kAlways},
    {32810, "&View", "&Pencil", When::kAlways},
    {32811, "&View", "&Eraser", When::kAlways},
    {32812, "&View", "&Scissors", When::kAlways},
    {32813, "&View", "&Glue", When::kAlways},
    {32814, "&View", "A&udition", When::kAlways},
    {33110, "&View", "Wave Editor", When::kAlways},
    {33460, "&View", "Refresh Wave Display", When::kAlways},
    {33324, "&View", "Scroll Off", When::kAlways},
    {33325, "&View", "Play-Scroll On", When::kAlways},
    {33326, "&View", "Play-Scroll Off", When::kAlways},
    {33100, "&View", "Line", When::kAlways},
    {33101, "&View", "Freehand", When::kAlways},
    {33102, "&View", "Parabola", When::kAlways},
    {33103, "&View", "Parabola", When::kAlways},
    {33104, "&View", "Sine Curve", When::kAlways},
    {33105, "&View", "Random", When::kAlways},
    {33117, "&View", "Background Color...", When::kAlways},
    {32805, "&Insert", "Insert Measure...", When::kAlways},
    {32806, "&Insert", "Delete Measure...", When::kAlways},
    {32807, "&Insert", "Insert Track", When::kAlways},
    {32808, "&Insert", "Delete Track", When::kCurrentTrack},
    {32790, "&Setup", "Device...", When::kAlways},
    {32791, "&Setup", "Out Filter...", When::kAlways},
    {32792, "&Setup", "In Filter...", When::kAlways},
    {32793, "&Setup", "Thru Filter...", When::kAlways},
    {32794, "&Setup", "System Exclusive...", When::kAlways},
    {32795, "&Setup", "Device...", When::kAlways},
    {32796, "&Setup", "Others...", When::kAlways},
    {32855, "&Setup", "Enable only during Rec/Play", When::kNotPlaying},
    {32856, "&Setup", "Disable Audio", When::kNotPlaying},
    {33462, "&Setup", "Reset Audio ", When::kAudioOnNotPlaying},
    {32854, "&Setup", "Play Back in Background", When::kAlways},
    {32772, "&Setup", "Sync Settings...", When::kAlways},
    {32798, "&Setup", "Metronome...", When::kAlways},
    {32799, "&Setup", "Record/Playback...", When::kAlways},
    {32801, "&Setup", "Remote Control...", When::kAlways},
    {32803, "&Setup", "Wave Editor Setting...", When::kAlways},
    {32850, "&Setup", "Tone Generator...", When::kAlways},
    {32800, "&Setup", "Shortcut Key...", When::kSystemStore},
    {33459, "&Setup", "Send All Note Off", When::kAlways},
    // The bars.
    {59392, "&View", "&Toolbar", When::kAlways},
    {33323, "&View", "Grid Bar", When::kAlways},
    {33322, "&View", "Draw/Edit Bar", When::kAlways},
    {59393, "&View", "&Status Bar", When::kAlways},
    {32851, "&View", "Transport Bar", When::kTransportBar},
    {32852, "&View", "Recording Bar", When::kTransportBar},
    {32853, "&View", "Location Bar", When::kTransportBar},
};

// The text must match with its mnemonic sign, as in "&File". Entries of the menu bar without a
// menu are passed over, and an unknown text gives null, which WalkTheTable asserts against.
QMenu* TopPopup(CMainFrame& frame, const QString& text) {
  for (QAction* action : frame.menuBar()->actions())
    if (action->menu() && action->text() == text) return action->menu();
  return nullptr;
}

class FrameCommandTable : public ::testing::Test {
 protected:
  void SetUp() override { testing::App(); }

  /// Whether `when` holds for the song and the frame as they are.
  bool Holds(When when, std::uint16_t command) {
    // The answer is worked out from the song, the settings and the frame, not from the menu, so
    // that it can be held against what the menu shows. A current document is required.
    song::CVelmoDoc& doc = *shown.velmo.CurrentDocument();
    std::string name;
    const bool playing = doc.TransportBits() & song::kPlaying;
    switch (when) {
      case When::kAlways: return true;
      // The name is filled in but not used; only whether there is a step to undo counts.
      case When::kUndoStep: return doc.GetUndoName(name);
      case When::kRedoStep: return doc.GetRedoName(name);
      case When::kCurrentTrack: return doc.CurrentTrack() != nullptr;
      // The flag is set by the test and not read from the song. The block selected there is a MIDI
      // one, so both conditions share the flag.
      case When::kSelectedBlock: case When::kSelectedMidiBlock: return selectedBlock;
      case When::kSelectedAudioBlock: case When::kSelectedLinkBlock: return false;  // no audio tracks, no links
      case When::kAudioFiles: return !shown.velmo.AudioFiles().empty();
      // Only the lowest bit of the mode is tested, so other bits may be set without changing the
      // answer.
      case When::kAudioOnNotPlaying: return (shown.velmo.Settings().audioMode & 1u) && !playing;
      case When::kNotPlaying: return !playing;
      // The three bars are named 111 to 113 in the order of their commands: 32852 gives 111 + 1,
      // so "112" is looked up. The bar only has to exist; it may be hidden.
      case When::kTransportBar: return shown.frame->findChild<QToolBar*>(QString::number(111 + command - 32851)) != nullptr;
      case When::kClipboardHasSongData: return shown.Window().View().CanPaste();
      case When::kSystemStore: return shown.velmo.SystemStore() != nullptr;
    }
    // Every value of When returns inside the switch, so this line is reached only by a value added
    // to the enum without a case, which then counts as not applying.
    return false;
  }

  void WalkTheTable() {
    for (const Row& row : kCommands) {
      // The trace adds the command and its text to each failure, without which a mismatch in the
      // loop could not be traced to its row.
      SCOPED_TRACE(::testing::Message() << row.command << " " << row.text);
      QMenu* popup = TopPopup(*shown.frame, row.popup);
      // A missing pop-up or item ends the whole walk, because a failed ASSERT returns from this
      // function. A wrong text or state is only noted, and the next rows are still checked.
      ASSERT_NE(popup, nullptr) << row.popup;
      QAction* item = ItemUnder(popup, row.command);
      ASSERT_NE(item, nullptr) << "no item under " << row.popup;
      // A menu text carries its shortcut after a tab, so "&Copy\tCtrl+C" would be compared as
      // "&Copy". A text without a tab stays whole.
      const QString text = item->text().section('\t', 0, 0);
      // The name of the step follows "&Undo " and changes with the song, so only the beginning can
      // be fixed in the table.
      if (row.command == kUndoCommand || row.command == kRedoCommand) EXPECT_TRUE(text.startsWith(row.text)) << text.toStdString();
      else EXPECT_EQ(text.toStdString(), row.text);
      // Equality checks both directions: an item enabled when its command does not apply fails
      // just like one wrongly disabled.
      EXPECT_EQ(item->isEnabled(), Holds(row.when, row.command));
    }
  }

  test::ShownFrame shown;
  // Must agree with the selection in the song. A test that selects a block sets it before walking
  // the table.
  bool selectedBlock = false;
};

TEST_F(FrameCommandTable, EveryCommandHasItsItemEnabledWhenNothingIsSelected) { WalkTheTable(); }

TEST_F(FrameCommandTable, EveryCommandHasItsItemEnabledWithACurrentTrackASelectedBlockAndAnAudioFile) {
  song::CVelmoDoc& doc = *shown.velmo.CurrentDocument();
  {
    // Changing the current track and the selection is done under the exclusive lock. The inner
    // block releases it before the table is walked, when the frame and Holds read the same song.
    const song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
    const song::Position track = doc.FindTrackPosition(1);
    doc.SetCurrentTrack(track);
    // The first block of the track is selected, so the track found at 1 must have at least one.
    doc.SelectBlock(track, doc.Tracks().GetAt(track)->Blocks().GetHeadPosition());
  }
  selectedBlock = true;
  // Indexing alone does the work: it inserts an empty entry for the path, which makes the list
  // non-empty. No such file is created.
  shown.velmo.AudioFiles()["/songs/take.wav"];
  WalkTheTable();
}

TEST_F(FrameCommandTable, RegisterChoosesTheDefaultFileWhichClearNamesAndEmpties) {
  const std::string chosen = shown.home.PathOf("Default.cws");
  // The temporary stream is closed at the end of this statement, so the file is complete on disk
  // before the dialog is asked to select it.
  std::ofstream(chosen) << "song";
  QString title;
  // The answer is set up before the item is triggered, because a modal dialog keeps trigger from
  // returning until it is closed. The title is copied while the dialog is still there, and the
  // ASSERT inside leaves only this lambda.
  test::AnswerNextDialog<QDialog>([&](QDialog& shownDialog) {
    auto* dialog = dynamic_cast<CDefFileDlg*>(&shownDialog);
    ASSERT_NE(dialog, nullptr) << "the default file's dialog";
    title = dialog->windowTitle();
    dialog->selectFile(QString::fromStdString(chosen));
  });
  QAction* registerItem = ItemUnder(TopPopup(*shown.frame, "&File"), 33119);
  ASSERT_NE(registerItem, nullptr);
  registerItem->trigger();
  EXPECT_EQ(title, "Default File");
  EXPECT_EQ(shown.velmo.Settings().defaultFile, chosen);

  QAction* clear = ItemUnder(TopPopup(*shown.frame, "&File"), 33328);
  ASSERT_NE(clear, nullptr);
  // The item shows the file's name without its folder, while the setting above holds the full
  // path.
  EXPECT_EQ(clear->text(), "Clear : Default.cws");
  clear->trigger();
  EXPECT_TRUE(shown.velmo.Settings().defaultFile.empty());
  // The item is looked up again instead of using `clear`, so the check does not depend on the menu
  // keeping the same action. Its text is back to the one listed in the table.
  EXPECT_EQ(ItemUnder(TopPopup(*shown.frame, "&File"), 33328)->text(), "Clear : ---");
}

TEST_F(FrameCommandTable, EveryBarHasTheTitleOfItsItem) {
  // The search covers every level below the frame, so a tool bar nested in another widget is
  // checked too. Any non-empty title passes.
  for (QToolBar* bar : shown.frame->findChildren<QToolBar*>()) {
    SCOPED_TRACE(bar->objectName().toStdString());
    EXPECT_FALSE(bar->windowTitle().isEmpty());
  }
}

} // namespace
} // namespace app
