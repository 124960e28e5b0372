// The History dialog over a song with five steps, the third current.
#include "views/ui/dialogs/CHistoryDlg.h"

#include "views/model/dialogs/tests/FiveUndoSteps.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace views::test {
namespace {

// The block count on track 1 tells which step the song stands at: one block at the first step,
// three at the third, five at the fifth.
class HistoryDlgTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeFiveUndoSteps(doc); }
  std::size_t Blocks() { return TrackOneBlocks(doc); }
  // Buttons are found by object name, which is the control's id as text: "1" is OK, "2" is Close
  // and "13025" is Delete All.
  static void Press(CHistoryDlg& dialog, const char* id) {
    QTest::mouseClick(dialog.findChild<QPushButton*>(id), Qt::LeftButton);
  }

  song::CVelmoDoc doc;
};

TEST_F(HistoryDlgTest, ShowsTheStepsWithTheCurrentOneSelected) {
  CHistoryDlg dialog(&doc);
  EXPECT_EQ(dialog.windowTitle(), "History");
  ASSERT_EQ(dialog.List()->count(), 5);
  EXPECT_EQ(dialog.List()->item(0)->text(), "Step 1");
  EXPECT_EQ(dialog.List()->item(4)->text(), "Step 5");
  // Rows and UndoIndex both count from 0, so row 2 is "Step 3".
  EXPECT_EQ(dialog.List()->currentRow(), 2);
}

TEST_F(HistoryDlgTest, OkMovesTheSongToTheChosenStep) {
  struct Case {
    const char* what;
    int row;
    std::int32_t current;
    std::size_t blocks;
  } cases[] = {{"the first undoes two", 0, 0, 1}, {"the fifth redoes two", 4, 4, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CHistoryDlg dialog(&doc);
    dialog.show();
    dialog.List()->setCurrentRow(c.row);
    Press(dialog, "1");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(doc.UndoIndex(), c.current);
    EXPECT_EQ(Blocks(), c.blocks);
    // Back to the third step for the next case.
    CHistoryDlg back(&doc);
    back.List()->setCurrentRow(2);
    back.show();
    Press(back, "1");
    // An ASSERT, since the next case counts its undos or redos from index 2.
    ASSERT_EQ(doc.UndoIndex(), 2);
  }
}

TEST_F(HistoryDlgTest, CloseLeavesTheSongAndDeleteAllEmptiesTheHistory) {
  {
    CHistoryDlg dialog(&doc);
    dialog.show();
    // Selecting a row must not move the song by itself; the index is still 2 after Close.
    dialog.List()->setCurrentRow(0);
    Press(dialog, "2");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(doc.UndoIndex(), 2);
  }
  CHistoryDlg dialog(&doc);
  dialog.show();
  Press(dialog, "13025");
  EXPECT_EQ(dialog.List()->count(), 0);
  EXPECT_EQ(doc.UndoStepCount(), 0u);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(Blocks(), 3u) << "the song keeps its state";
  Press(dialog, "1");
  EXPECT_EQ(dialog.result(), QDialog::Accepted) << "OK without a selection only closes";
}

TEST(HistoryDlgWithoutSong, ShowsNothingAndItsButtonsDoNothing) {
  CHistoryDlg dialog(nullptr);
  dialog.show();
  EXPECT_EQ(dialog.List()->count(), 0);
  QTest::mouseClick(dialog.findChild<QPushButton*>("13025"), Qt::LeftButton);
  QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
  // Visibility is checked because a new QDialog's result is already Rejected, so the result could
  // not tell a closed dialog from an untouched one.
  EXPECT_TRUE(dialog.isVisible()) << "OK does nothing either";
}

} // namespace
} // namespace views::test
