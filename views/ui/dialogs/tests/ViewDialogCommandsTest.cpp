// The track view's History command and the states of its plug-in job commands.
#include "views/ui/TrackViewCommands.h"

#include "views/ui/dialogs/CHistoryDlg.h"
#include "views/ui/dialogs/JobCommand.h"
#include "views/ui/tests/TrackViewFixture.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>

namespace views::test {
namespace {

using ViewDialogCommandsTest = TrackViewFixture;

// The two edits leave the undo index at 1, so it counts steps from zero. Choosing row 0 takes the
// song back to the first step, and track 1 then holds one block instead of two.
TEST_F(ViewDialogCommandsTest, HistoryOpensOnTheViewsSongAndMovesIt) {
  for (std::int32_t start : {0, 3840}) Edit([&] { InsertBlock(1, start, start + 3840, 0xCDCDCD); });
  ASSERT_EQ(doc.UndoIndex(), 1);
  TrackViewCommands commands(*view, &frame);
  bool enabled = false, checked = true;
  commands.UpdateCommand(kCmdHistory, enabled, checked);
  EXPECT_TRUE(enabled);
  // The user chooses the first step in the dialog and presses OK.
  QTimer::singleShot(0, [] {
    // This runs inside the event loop of the modal dialog that RunCommand opens, so the timer has
    // to be queued before that call; queued after it, nobody would close the dialog.
    auto* dialog = dynamic_cast<CHistoryDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->List()->setCurrentRow(0);
    dialog->accept();
  });
  commands.RunCommand(kCmdHistory);
  EXPECT_EQ(doc.UndoIndex(), 0);
  EXPECT_EQ(doc.GetTrackBlockCount(Track(1)), 1u);
}

TEST_F(ViewDialogCommandsTest, MidiJobsAreEnabledAndAudioJobsNeedASelectedAudioBlock) {
  TrackViewCommands commands(*view, &frame);
  // Both flags start at the opposite of what an enabled, unchecked command gives, so a pass shows
  // that UpdateCommand wrote them.
  auto enabled = [&commands](std::uint16_t command) {
    bool on = false, checked = true;
    commands.UpdateCommand(command, on, checked);
    EXPECT_FALSE(checked);
    return on;
  };
  EXPECT_TRUE(enabled(kCmdFirstMidiJob));
  EXPECT_TRUE(enabled(kCmdLastMidiJob));
  EXPECT_FALSE(enabled(kCmdFirstAudioJob)) << "nothing selected";
  song::Position block = nullptr;
  Edit([&] { block = InsertBlock(2, 0, 3840, 0xCDCDCD); });
  doc.SelectBlock(Track(2), block);
  EXPECT_FALSE(enabled(kCmdFirstAudioJob)) << "a MIDI track's block";
  song::SongTrackInfo info;
  ASSERT_TRUE(doc.GetTrackInfo(Track(2), info));
  info.kind = song::kTrackKindAudio;
  // Only the kind changes; the selection is the same as in the check before. The next expectation
  // therefore shows that the state follows the track's kind at the time of asking.
  doc.SetTrackInfo(Track(2), info, false);
  EXPECT_TRUE(enabled(kCmdLastAudioJob));
  // The recording frame names no plug-in: the command does nothing.
  const std::size_t steps = doc.UndoStepCount();
  commands.RunCommand(kCmdFirstAudioJob);
  EXPECT_EQ(doc.UndoStepCount(), steps);
}

} // namespace
} // namespace views::test
