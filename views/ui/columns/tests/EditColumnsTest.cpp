// The transpose and offset edits with their spins, and menus chosen through the seam.
#include "views/model/columns/TrackInfoFields.h"
#include "views/ui/columns/CColumnSpin.h"
#include "views/ui/columns/IColumnHostWindow.h"
#include "views/ui/columns/TrackColumnFactory.h"
#include "views/ui/columns/tests/ColumnTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

namespace views {
namespace {

using test::EditHost;
using test::PickFromMenu;

// EditorText is static because all columns share one editor; it answers false when no edit is
// open, which fails the test here.
std::string ShownText() {
  std::string text;
  EXPECT_TRUE(CTrkColumn::EditorText(text));
  return text;
}

// The spin's object name is the edit's id plus one: edit 101 has spin "102". Null when the host
// has no such child.
CColumnSpin* SpinOf(QWidget& host, unsigned editId) {
  return host.findChild<CColumnSpin*>(QString::number(editId + 1));
}

TEST(CTrkColumn, TransposeSpinCountsDownToOffAndStopsThere) {
  std::unique_ptr<CTrkColumn> column = CreateTrackColumn(TrackColumnKind::Transpose);
  EditHost host(*column);
  // Two steps from the end of the range: -35 goes to -36 and then to -37, the position shown as
  // Off.
  host.info.transpose = -35;
  ASSERT_TRUE(column->BeginEdit(&host, QRect(0, 0, 80, 20), host.info, 101, nullptr));
  EXPECT_EQ(ShownText(), "-35");
  CColumnSpin* spin = SpinOf(host, 101);
  ASSERT_TRUE(spin);
  EXPECT_EQ(spin->geometry().right(), 79) << "at the edit's right edge";
  spin->Step(-1);
  EXPECT_EQ(ShownText(), "-36");
  spin->Step(-1);
  EXPECT_EQ(ShownText(), "Off");
  EXPECT_EQ(spin->Pos(), -37);
  spin->Step(-1);
  EXPECT_EQ(spin->Pos(), -37) << "the end of the range";
  EXPECT_EQ(ShownText(), "Off");
  EXPECT_TRUE(column->EndEdit(host.info));
  // Off reaches the track as a cleared enable flag.
  EXPECT_EQ(host.info.transposeEnabled, 0);
}

TEST(CTrkColumn, OffsetSpinStaysWithinASecondEitherWay) {
  std::unique_ptr<CTrkColumn> column = CreateTrackColumn("Offset");
  EditHost host(*column);
  // The track keeps 10000 units per shown step: 9990000 reads 999, and the upper end 1000 is
  // stored as 10000000.
  SetTrackOffset(host.info, 9990000);
  ASSERT_TRUE(column->BeginEdit(&host, QRect(0, 0, 80, 20), host.info, 101, nullptr));
  CColumnSpin* spin = SpinOf(host, 101);
  ASSERT_TRUE(spin);
  spin->Step(+1);
  EXPECT_EQ(ShownText(), "1000");
  spin->Step(+1);
  EXPECT_EQ(ShownText(), "1000");
  EXPECT_TRUE(column->EndEdit(host.info));
  EXPECT_EQ(TrackOffset(host.info), 10000000);
  // A closed spin is deleted later, not at once, so it may still be found here; being hidden is
  // enough.
  EXPECT_FALSE(SpinOf(host, 101) && SpinOf(host, 101)->isVisible()) << "the spin closes with the edit";
}

// A window of the parameter view that offers folder number 4.
class FolderHost final : public QWidget, public IColumnHostWindow {
 public:
  std::int32_t NextFreeFolderNumber() const override { return 4; }
};

TEST(CTrkColumn, MenuChoiceReachesTheColumnWithWhatTheWindowOffers) {
  std::unique_ptr<CTrkColumn> type = CreateTrackColumn("Type");
  song::SongTrackInfo info;
  {
    // 0 is the chooser's answer for a dismissed menu; the menu is still recorded in `shown`.
    PickFromMenu pick(0);
    EXPECT_FALSE(type->OnClick(nullptr, 3, 4, info)) << "dismissed";
    ASSERT_TRUE(pick.shown);
    EXPECT_EQ(pick.shown->items.size(), 3u);
  }
  {
    // 0xFFFF picks the folder item. The same pick changes nothing over a plain QWidget, as only an
    // IColumnHostWindow can supply the number.
    PickFromMenu pick(0xFFFF);
    QWidget plain;
    EXPECT_FALSE(type->OnClick(&plain, 3, 4, info)) << "outside the parameter view: no number";
    EXPECT_EQ(song::TrackFolderNumber(info), 0);
    FolderHost inView;
    EXPECT_TRUE(type->OnClick(&inView, 3, 4, info));
    EXPECT_EQ(song::TrackFolderNumber(info), 4);
  }
}

} // namespace
} // namespace views
