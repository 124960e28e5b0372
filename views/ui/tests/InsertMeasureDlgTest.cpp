// The Insert and Delete Measure dialog.
#include "views/ui/CInsertMeasureDlg.h"

#include "views/model/MeasureEdits.h"
#include "views/ui/tests/BlockPaneTestSupport.h"

#include <QComboBox>
#include <QSpinBox>

namespace views::test {
namespace {

using InsertMeasureDlgTest = BlockPaneFixture;

// Works the dialog without showing it: sets the fields, calls accept() and checks the moved block
// and the single undo step, once for inserting and once for deleting.
TEST_F(InsertMeasureDlgTest, InsertsTheChosenMeasures) {
  Block(1, 4 * 3840, 5 * 3840);
  CInsertMeasureDlg dialog(CInsertMeasureDlg::kInsert, doc);
  EXPECT_FALSE(dialog.To()->isEnabled());
  EXPECT_EQ(dialog.Denominator()->currentIndex(), 2) << "quarter notes";
  dialog.From()->setValue(5);
  dialog.Count()->setValue(2);
  dialog.Beats()->setValue(3);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Two measures of three quarters add 2 * 2880 = 5760 ticks in front of measure 5, so 15360
  // becomes 21120.
  EXPECT_EQ(Blocks(), "1:21120-24960");
  ExpectOneStep(kInsertMeasureStep, "1:15360-19200");
}

TEST_F(InsertMeasureDlgTest, DeleteKeepsFromBelowTo) {
  Block(1, 4 * 3840, 5 * 3840);
  CInsertMeasureDlg dialog(CInsertMeasureDlg::kDelete, doc);
  EXPECT_EQ(dialog.windowTitle(), "Delete Measure");
  EXPECT_FALSE(dialog.Count()->isEnabled());
  dialog.From()->setValue(2);
  EXPECT_EQ(dialog.To()->value(), 3) << "To moves up with From";
  dialog.To()->setValue(2);
  EXPECT_EQ(dialog.From()->value(), 1) << "From moves down with To";
  dialog.From()->setValue(3);
  dialog.To()->setValue(5);
  dialog.accept();
  // To is exclusive: measures 3 and 4 go, 7680 ticks together, and the block moves from 15360 to
  // 7680.
  EXPECT_EQ(Blocks(), "1:7680-11520");
  ExpectOneStep(kDeleteMeasureStep, "1:15360-19200");
}

} // namespace
} // namespace views::test
