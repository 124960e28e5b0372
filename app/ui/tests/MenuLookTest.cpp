// The look of the frame's menus: the image column from the tool bar's pictures, the sunken
// frame of a checked item, the check mark without a picture, and the two text columns.
#include "app/ui/FrameMenu.h"
#include "app/ui/style/OwnerDrawnMenuStyle.h"
#include "app/ui/style/ToolBarImages.h"

#include "app/ui/tests/TestApp.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace app {
namespace {

using testing::App;

constexpr int kImage = OwnerDrawnMenuStyle::kImageSize;

QAction* AddCommand(QMenu& menu, const char* text, std::uint16_t command, bool checked) {
  QAction* action = MakeCommandAction(&menu, text, command);
  action->setCheckable(checked);
  action->setChecked(checked);
  menu.addAction(action);
  return action;
}

bool IsDark(QColor colour) { return colour.lightness() < 90; }

TEST(ToolBarImages, EveryButtonHasAPictureAndOtherCommandsNone) {
  App();
  for (const std::uint16_t command : ToolBar128Buttons()) {
    if (command == 0) continue;
    SCOPED_TRACE(command);
    const QImage picture = ToolBar128Image(command).pixmap(kImage, kImage).toImage();
    ASSERT_FALSE(picture.isNull());
    int drawn = 0;
    for (int y = 0; y < kImage; ++y)
      for (int x = 0; x < kImage; ++x) drawn += qAlpha(picture.pixel(x, y)) > 0;
    EXPECT_GT(drawn, 10) << "the picture is empty";
  }
  EXPECT_TRUE(ToolBar128Image(32807).isNull());
}

TEST(OwnerDrawnMenuStyle, ACheckedCommandWithAPictureShowsItInASunkenFrame) {
  App();
  OwnerDrawnMenuStyle style;
  QMenu menu;
  QAction* copy = AddCommand(menu, "&Copy\tCtrl+C", 57634, true);
  QAction* cut = AddCommand(menu, "Cu&t\tCtrl+X", 57635, false);
  QAction* insert = AddCommand(menu, "Insert Track", 32807, true);
  QAction* plain = AddCommand(menu, "Delete Track", 32808, false);
  MakeOwnerDrawn(&menu, style);
  EXPECT_FALSE(copy->icon().isNull());
  EXPECT_TRUE(insert->icon().isNull());
  menu.popup(QPoint(0, 0));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  const QImage picture = menu.grab().toImage();
  const QPalette palette = menu.palette();
  const QColor face = palette.color(QPalette::Window);

  // Copy: the sunken frame (shadow top-left, light bottom-right) round its picture.
  const QRect copyRow = menu.actionGeometry(copy);
  const int y = copyRow.center().y() - kImage / 2;
  const int left = copyRow.left();
  EXPECT_EQ(picture.pixel(left + 1, y - 2), palette.color(QPalette::Dark).rgb());
  EXPECT_EQ(picture.pixel(left + kImage + 3, y + kImage + 1), palette.color(QPalette::Light).rgb());
  EXPECT_TRUE(IsDark(picture.pixel(left + 3, y + 1))) << "the picture's outline inside the frame";

  // Cut: its picture, but no frame round it.
  const QRect cutRow = menu.actionGeometry(cut);
  const int cutY = cutRow.center().y() - kImage / 2 + 1;
  EXPECT_EQ(picture.pixel(cutRow.left() + 1, cutY - 2), face.rgb());
  int cutDrawn = 0;
  for (int x = 0; x < kImage; ++x) cutDrawn += picture.pixel(cutRow.left() + 2 + x, cutY + 12) != face.rgb();
  EXPECT_GT(cutDrawn, 0) << "the scissors' rings";

  // Insert Track: checked without a picture, the black check mark in the sunken frame.
  const QRect insertRow = menu.actionGeometry(insert);
  const int insertY = insertRow.center().y() - kImage / 2;
  const int x = insertRow.left() + 2;
  EXPECT_EQ(picture.pixel(x + 6, insertY + 9), QColor(Qt::black).rgb());
  EXPECT_EQ(picture.pixel(insertRow.left() + 1, insertY - 2), palette.color(QPalette::Dark).rgb());

  // Delete Track: no picture, no check, yet the image column stays: the text starts after it.
  const QRect plainRow = menu.actionGeometry(plain);
  for (int column = 0; column < kImage + 5; ++column)
    EXPECT_EQ(picture.pixel(plainRow.left() + column, plainRow.center().y()), face.rgb()) << column;
  // Every row has the width of the widest, and room for the shortcut column.
  EXPECT_EQ(plainRow.width(), copyRow.width());
  EXPECT_GE(copyRow.height(), kImage + 4);
}

TEST(OwnerDrawnMenuStyle, TheSelectedItemLiesOnTheCaptionColour) {
  App();
  OwnerDrawnMenuStyle style;
  QMenu menu;
  QAction* copy = AddCommand(menu, "&Copy\tCtrl+C", 57634, false);
  AddCommand(menu, "Delete Track", 32808, false);
  MakeOwnerDrawn(&menu, style);
  menu.popup(QPoint(0, 0));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  menu.setActiveAction(copy);
  const QImage picture = menu.grab().toImage();
  const QRect row = menu.actionGeometry(copy);
  const QColor caption = menu.palette().color(QPalette::Active, QPalette::Highlight);
  EXPECT_EQ(picture.pixel(row.right() - 2, row.top() + 2), caption.rgb());
  // The raised frame round the picture: light top-left.
  const int y = row.center().y() - kImage / 2 + 1;
  EXPECT_EQ(picture.pixel(row.left() + 1, y - 3), menu.palette().color(QPalette::Light).rgb());
}

} // namespace
} // namespace app
