// How a text cell is drawn and how a column menu becomes a QMenu.
#include "views/ui/columns/ColumnMenuPopup.h"
#include "views/ui/columns/TrackColumnFactory.h"
#include "views/ui/columns/tests/ColumnTestSupport.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace views {
namespace {

using test::DrawnCell;

// The leftmost column holding a pixel of `colour`, -1 for none.
int FirstColumnOf(const QImage& image, const QColor& colour) {
  // Columns run in the outer loop, so the first hit is the leftmost one whatever its row. The
  // match is exact: blended glyph edges do not count, only pixels of the full colour.
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (image.pixelColor(x, y) == colour) return x;
  return -1;
}

// The leftmost column with anything drawn on the white ground, -1 for none.
int FirstInkColumn(const QImage& image) {
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (image.pixelColor(x, y) != QColor(Qt::white)) return x;
  return -1;
}

TEST(CTrkColumn, CurrentRowCellIsFilledAndItsTextWhite) {
  std::unique_ptr<CTrkColumn> name = CreateTrackColumn("Name", 80);
  song::SongTrackInfo info;
  info.name = "Bass";
  const QImage current = DrawnCell(*name, info, kCellFrame | kCellCurrent);
  // Pixel (2, 2) lies inside the frame and clear of the centred text, so it shows the fill; pixel
  // (0, 0) is the frame's corner.
  EXPECT_EQ(current.pixelColor(2, 2), QColor(45, 185, 160));
  EXPECT_EQ(current.pixelColor(0, 0), QColor(69, 218, 191)) << "the frame's light edge";
  EXPECT_GE(FirstColumnOf(current, Qt::white), 0) << "white text";
  const QImage plain = DrawnCell(*name, info, 0);
  EXPECT_EQ(plain.pixelColor(0, 0), QColor(Qt::white)) << "no frame in mode 0";
  EXPECT_GE(FirstColumnOf(plain, Qt::black), 0) << "text in the pen's colour";
}

TEST(CTrkColumn, TextThatFitsIsCentredAndTextThatDoesNotStartsTwoPixelsIn) {
  std::unique_ptr<CTrkColumn> name = CreateTrackColumn("Name", 80);
  song::SongTrackInfo info;
  info.name = "ab";
  const int centred = FirstInkColumn(DrawnCell(*name, info, 0));
  // A centred text of w pixels starts near (80 - w) / 2, so a text narrower than 40 pixels starts
  // past 20.
  EXPECT_GT(centred, 20);
  info.name = "a name far too long to fit into eighty pixels";
  const int left = FirstInkColumn(DrawnCell(*name, info, 0));
  // The range up to 10 leaves room for the blank space in front of the first glyph.
  EXPECT_GE(left, 2);
  EXPECT_LT(left, 10);
}

TEST(ColumnMenuPopup, FillsAQMenuWithIdsChecksAndSubmenus) {
  ColumnMenu menu;
  menu.Add(1, "---");
  menu.Add(2, "Note", true);
  menu.AddSeparator();
  ColumnMenuItem& sub = menu.AddSubmenu("Ch");
  sub.checked = true;
  ColumnMenuItem three;
  // The id packs two numbers: (3 << 8) | 10 is 778, which must come back unchanged as the action's
  // data.
  three.id = (3 << 8) | 10;
  three.text = "3";
  three.checked = true;
  sub.submenu.push_back(three);
  QMenu target;
  FillQMenu(target, menu.items);
  const QList<QAction*> actions = target.actions();
  // The separator and the submenu take one action each, so four entries give four. ASSERT, because
  // the indexing below relies on it.
  ASSERT_EQ(actions.size(), 4);
  EXPECT_EQ(actions[0]->text(), "---");
  EXPECT_FALSE(actions[0]->isChecked());
  EXPECT_EQ(actions[1]->data().toUInt(), 2u);
  EXPECT_TRUE(actions[1]->isChecked());
  EXPECT_TRUE(actions[2]->isSeparator());
  ASSERT_TRUE(actions[3]->menu());
  EXPECT_TRUE(actions[3]->isChecked());
  EXPECT_EQ(actions[3]->menu()->actions().at(0)->data().toUInt(), std::uint32_t((3 << 8) | 10));
}

} // namespace
} // namespace views
