#include "views/ui/CGridBar.h"

#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace views {
namespace {

// The frame's entries: seven note values and the off entry; plain, dotted and eleven tuplets.
void Fill(CGridBar& bar) {
  for (int i = 0; i < 8; ++i) bar.ValueList()->addItem(QString::number(i));
  for (int i = 0; i < 13; ++i) bar.VariantList()->addItem(QString::number(i));
}

TEST(CGridBar, ShowsAndReadsTheCode) {
  CGridBar bar;
  Fill(bar);
  bar.SetGridValue(9);
  EXPECT_EQ(bar.ValueList()->currentIndex(), 2);
  EXPECT_EQ(bar.VariantList()->currentIndex(), 1);
  EXPECT_EQ(bar.GetGridValue(), 9);
  // The off entry keeps the last code with snapping off; choosing a value turns it back on.
  bar.ValueList()->setCurrentIndex(7);
  EXPECT_EQ(bar.GetGridValue(), 0x8000 | 9);
  bar.SetGridValue(0x8000 | 9);
  EXPECT_EQ(bar.ValueList()->currentIndex(), 7);
  bar.ValueList()->setCurrentIndex(3);
  bar.VariantList()->setCurrentIndex(0);
  EXPECT_EQ(bar.GetGridValue(), 3);
}

TEST(CGridBar, EmptyListsGiveNoGrid) {
  CGridBar bar;
  EXPECT_EQ(bar.GetGridValue(), 0);
  EXPECT_EQ(bar.sizeHint().height(), 26);
}

} // namespace
} // namespace views
