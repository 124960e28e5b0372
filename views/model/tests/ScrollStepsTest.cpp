/*
 * Checks the arithmetic behind scroll bars and the grid lists, without a window. Scroll functions
 * take a bar code, the bar position, the client size and the pixel origin, and return the new
 * position with the pixel shift. Positions count units of 20 pixels. The other tests cover the
 * scroll range for a song's length and the packing of two list choices into one grid code.
 */
#include "views/model/ScrollSteps.h"
#include "views/model/CTimeLine.h"
#include "views/model/TimeGrid.h"

#include <gtest/gtest.h>

namespace views {
namespace {

TEST(ScrollSteps, HorizontalAndVertical) {
  struct Case {
    const char* what;
    bool vertical;
    std::int32_t code, position, client, origin;
    bool moved;
    std::int32_t to, delta;
  };
  // A page is the client size in units: 100 / 20 = 5, so page right goes from 9 to 14. Vertically
  // it is one less, 4, but at least 1, or a 20 pixel client would not move. The shift is measured
  // from the origin: thumb 7 x 20 - 100 = 40.
  const Case cases[] = {
      {"line left at 0 does nothing", false, 0, 0, 400, 0, false, 0, 0},
      {"line left", false, 0, 3, 400, 60, true, 2, -20},
      {"line right", false, 1, 3, 400, 60, true, 4, 20},
      {"page left from 2 with a page of 5 stops at 0", false, 2, 2, 100, 40, true, 0, -40},
      {"page left", false, 2, 9, 100, 180, true, 4, -100},
      {"page right", false, 3, 9, 100, 180, true, 14, 100},
      {"thumb: to the bar's position", false, 5, 7, 100, 100, true, 7, 40},
      {"unknown code", false, 8, 7, 100, 100, false, 0, 0},
      {"vertical page is one unit less", true, 3, 0, 100, 0, true, 4, 80},
      {"vertical page of a low client", true, 3, 0, 20, 0, true, 1, 20},
      {"page up below a page goes to 0", true, 2, 3, 100, 60, true, 0, -60},
      {"line up at 0 does nothing", true, 0, 0, 100, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScrollStep s = c.vertical ? VerticalScrollStep(c.code, c.position, c.client, c.origin)
                                    : HorizontalScrollStep(c.code, c.position, c.client, c.origin);
    EXPECT_EQ(s.moved, c.moved);
    // Without a move, the position and shift are not compared; the zeros in those rows are
    // fillers.
    if (!c.moved) continue;
    EXPECT_EQ(s.position, c.to);
    EXPECT_EQ(s.deltaPixels, c.delta);
  }
  EXPECT_EQ(PositionForOrigin(0), 0);
  EXPECT_EQ(PositionForOrigin(40), 3);
  const AutoScrollStep both = AutoScrollPixels(0xF);  // left over right, up over down
  EXPECT_EQ(both.dx, -20);
  EXPECT_EQ(both.dy, -20);
  // 0xA sets bits 1 and 3, which stand for right and down.
  EXPECT_EQ(AutoScrollPixels(0xA).dx, 20);
  EXPECT_EQ(AutoScrollPixels(0xA).dy, 20);
}

TEST(ScrollSteps, HorizontalRangeOfTheSong) {
  CTimeLine line;
  line.SetTicksPerPixel(64);
  // A length of 0 falls back to 384000 ticks, so an empty song can still be scrolled.
  EXPECT_EQ(HorizontalRangeUnits(0, line), 300);        // 384000 / 64 / 20
  EXPECT_EQ(HorizontalRangeUnits(12800, line), 10);
  line.SetTicksPerPixel(512);
  // 384000 / 512 / 20 is 37.5, rounded down.
  EXPECT_EQ(HorizontalRangeUnits(0, line), 37);
}

TEST(GridBar, ListsAndCodes) {
  EXPECT_EQ(GridListsForCode(9).value, 2);
  EXPECT_EQ(GridListsForCode(9).variant, 1);
  EXPECT_EQ(GridCodeForLists(0, 2, 1), 9);
  // The high bit switches the grid off and selects entry 7 of the value list, whatever the low
  // bits hold.
  EXPECT_EQ(GridListsForCode(0x8000 | 9).value, 7);
  EXPECT_EQ(GridCodeForLists(9, 7, 1), 0x8000 | 9);  // the off entry keeps the last code
  EXPECT_EQ(GridCodeForLists(9, -1, 1), 0);          // nothing chosen
  EXPECT_EQ(GridCodeForLists(0, 3, -1), 3);          // no variant: plain
}

} // namespace
} // namespace views
