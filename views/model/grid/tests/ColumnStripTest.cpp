/*
 * Checks the column calculations with small tables of cases placed on and next to the limits where
 * a result changes. Each function is called directly with plain widths or spans, so no window or
 * profile is needed.
 */
#include "views/model/grid/ColumnStrip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace views {
namespace {

const std::vector<std::int32_t> kWidths = {120, 30, 20};  // edges at 120, 150, 170

TEST(ColumnStrip, PointsFindTheirColumnAndTitleBarDrag) {
  struct Case {
    std::int32_t x;
    std::int32_t column;
    std::int32_t hit;
  };
  // With a border of 5, x = 115 is exactly 5 pixels from the edge at 120 and still moves the
  // column. Column and hit are listed apart because they differ near an edge.
  const Case cases[] = {
      {-1, -1, kColumnNothing},
      {0, 0, kColumnMove},
      {115, 0, kColumnMove},
      {116, 0, (0 << 16) + kColumnResize},  // 4 pixels left of the edge
      {124, 1, (0 << 16) + kColumnResize},  // 4 pixels right of it, inside the next column
      {125, 1, (1 << 16) + kColumnMove},
      {169, 2, (2 << 16) + kColumnResize},
      {174, -1, (2 << 16) + kColumnResize},  // just right of the last column's edge
      {175, -1, kColumnNothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(ColumnIndexAt(kWidths, c.x), c.column);
    EXPECT_EQ(ColumnHitTest(kWidths, c.x), c.hit);
  }
  EXPECT_EQ(SpanOfColumn(kWidths, 1), (ColumnSpan{120, 150}));
  // Index 3 is one past the last column, and -1 is what a failed ColumnIndexAt returns, so its
  // result can be passed on unchecked.
  EXPECT_EQ(SpanOfColumn(kWidths, 3), ColumnSpan{});
  EXPECT_EQ(SpanOfColumn(kWidths, -1), ColumnSpan{});
}

TEST(ColumnStrip, MoveToIndex) {
  struct Case {
    std::int32_t from, to;
    std::string order;
  };
  // The target counts in the finished order: taking A out leaves BCD, and inserting it at 2 gives
  // BCAD.
  const Case cases[] = {
      {0, 2, "BCAD"}, {3, 0, "DABC"}, {1, 1, "ABCD"},
      {1, 4, "ACDB"}, {1, -1, "ACDB"},  // outside: to the end
      {4, 0, "ABCD"}, {-1, 0, "ABCD"},  // nothing to move
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    std::vector<char> items = {'A', 'B', 'C', 'D'};
    EXPECT_EQ(MoveToIndex(items, c.from, c.to), c.from >= 0 && c.from < 4);
    EXPECT_EQ(std::string(items.begin(), items.end()), c.order);
  }
}

TEST(ColumnStrip, WidthsStayWithinTheirBounds) {
  // 30 - 25 would be 5 and is raised to 10; 0xFFF0 + 100 is 65620 and is cut to 65535.
  EXPECT_EQ(ResizedColumnWidth(30, -25), 10);
  EXPECT_EQ(ResizedColumnWidth(30, 15), 45);
  EXPECT_EQ(ResizedColumnWidth(0xFFF0, 100), 0xFFFF);
}

TEST(ColumnStrip, LineScrollsBringAColumnIntoView) {
  struct Case {
    ColumnSpan span;
    std::int32_t origin, visible, scrolls;
  };
  // Each view shows content from 100 up to but not including 300. Two scrolls left move the origin
  // to 60, which brings the span starting at 80 into view.
  const Case cases[] = {
      {{100, 150}, 100, 200, 0},  // fully shown
      {{80, 100}, 100, 200, -2},  // (100 - 80) / 20 + 1 to the left
      {{99, 120}, 100, 200, -1},
      {{250, 300}, 100, 200, 1},  // right edge exactly at the view's edge
      {{250, 345}, 100, 200, 3},  // (345 - 100 - 200) / 20 + 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.span.left);
    EXPECT_EQ(LineScrollsToShow(c.span, c.origin, c.visible), c.scrolls);
  }
}

} // namespace
} // namespace views
