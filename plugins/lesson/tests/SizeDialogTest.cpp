/*
 * Runs the two set-up dialogs without a user: the step from key span to keyboard size, the
 * preselected size, the press-and-release rule of the note dialog, and a complete run with posted
 * key messages. That run works through timers, because the call that opens the note dialogs
 * returns only after they are closed.
 */
#include "plugins/lesson/ui/KeyboardSizeDialog.h"
#include "plugins/lesson/ui/NoteNumberDialog.h"
#include "pluginsdk/tests/TestApplication.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace lessontest {
namespace {

using lesson::KeyboardSizeDialog;
using lesson::kNotePressed;
using lesson::kNoteReleased;
using lesson::NoteNumberDialog;

// Only the span counts, not where it lies: 60 and 61 give 61 keys, 62 gives 76, 77 gives 88. A
// negative span, 36 - 96, gives the smallest size.
TEST(KeyboardSizeDialog, SizeForSpan) {
  struct Case {
    int lowest, highest, keys;
  } cases[] = {{36, 96, 61}, {36, 97, 61}, {36, 98, 76}, {28, 104, 76},
               {21, 98, 88}, {96, 36, 61}, {0, 60, 61}};
  for (const Case& c : cases)
    EXPECT_EQ(lesson::SizeForSpan(c.highest - c.lowest), c.keys) << c.lowest << ".." << c.highest;
}

// A count without a button of its own, 49 here, selects the 88-key one.
TEST(KeyboardSizeDialog, PreselectsTheKeysHandedIn) {
  pluginsdktest::App();
  struct Case {
    int keys;
    const char* radio;
  } cases[] = {{61, "1101"}, {76, "1102"}, {88, "1103"}, {49, "1103"}};
  for (const Case& c : cases) {
    KeyboardSizeDialog dialog(1, c.keys, nullptr);
    auto* radio = dialog.findChild<QRadioButton*>(c.radio);
    ASSERT_NE(radio, nullptr);
    EXPECT_TRUE(radio->isChecked()) << c.keys;
  }
}

TEST(NoteNumberDialog, ShowsOnlyTheReleaseOfTheKeyPressedLast) {
  pluginsdktest::App();
  NoteNumberDialog dialog("Press", 0, nullptr);
  auto* field = dialog.findChild<QLineEdit*>("1204");
  ASSERT_NE(field, nullptr);
  // The second press replaces 40 as the key waited for, so the field keeps its initial 0 until 45
  // is released.
  dialog.OnNote(kNotePressed, 40);
  dialog.OnNote(kNotePressed, 45);
  dialog.OnNote(kNoteReleased, 40);
  EXPECT_EQ(field->text(), "0") << "the earlier key's release writes nothing";
  dialog.OnNote(kNoteReleased, 45);
  EXPECT_EQ(field->text(), "45");
  dialog.accept();
  EXPECT_EQ(dialog.Note(), 45);
}

TEST(KeyboardSizeDialog, PlayedKeysChooseTheSizeThroughTheNoteDialogs) {
  pluginsdktest::App();
  KeyboardSizeDialog dialog(1, 88, nullptr);
  // Each note dialog in turn gets a key posted to the size dialog's handle, as the view
  // does from the MIDI input thread, and is closed with OK.
  std::vector<int> keys = {100, 36};  // the highest key first
  // A named std::function, because the step has to schedule itself again while no note dialog is
  // open yet.
  std::function<void()> play = [&] {
    NoteNumberDialog* notes = dialog.NoteDialog();
    if (!notes) {
      QTimer::singleShot(5, play);
      return;
    }
    const int key = keys.front();
    keys.erase(keys.begin());
    sys::PostMessage(dialog.Handle(), lesson::kNoteMessage, kNotePressed, key);
    sys::PostMessage(dialog.Handle(), lesson::kNoteMessage, kNoteReleased, key);
    // The delay lets both posted messages arrive before OK. The pointer is captured by value,
    // since this local is gone when the timer fires; the other captures live in the test's own
    // frame.
    QTimer::singleShot(5, [&, notes] {
      notes->accept();
      if (!keys.empty()) QTimer::singleShot(5, play);
    });
  };
  QTimer::singleShot(5, play);
  // Should a key not arrive, the open note dialog is cancelled rather than left waiting.
  QTimer::singleShot(10000, &dialog, [&] {
    if (NoteNumberDialog* open = dialog.NoteDialog()) open->reject();
  });
  dialog.OnOtherSize();
  EXPECT_TRUE(keys.empty());
  // 100 - 36 = 64 gives 76 keys; subtracted the other way round, -64 would give 61.
  EXPECT_EQ(dialog.ChosenKeys(), 76);
  dialog.accept();
  EXPECT_EQ(dialog.Keys(), 76);
  EXPECT_EQ(dialog.Steps(), 1);
}

} // namespace
} // namespace lessontest
