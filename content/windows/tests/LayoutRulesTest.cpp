// Where the main frame's parts go and the layout rules of its bars.
#include "content/windows/layout/BarLayout.h"
#include "content/windows/layout/FrameLayout.h"

#include <gtest/gtest.h>

#include <array>

namespace windows {
namespace {

// Metrics for the frame tests; those not set here stay 0.
FrameMetrics SkinMetrics() {
  FrameMetrics m{};
  m[kTopBorderHeight] = 30;  // top border 20 plus browser height 10
  m[kBrowserHeight] = 10;
  m[kMenubarHeight] = 16;
  m[kMenubarHOffset] = 8;
  m[kLeftBorderWidth] = 10;
  m[kRightBorderWidth] = 10;
  m[kTopRightCornerWidth] = 40;
  m[kBottomBorderHeight] = 6;
  m[kStatusbarHeight] = 24;
  m[kTopLeftCornerHeight] = 30;
  m[kBottomLeftCornerHeight] = 20;
  return m;
}

// The buttons are 15 wide and 18 apart, which leaves gaps of 3: 470, 452, 434. The close button
// ends at 485, 15 short of the right edge.
TEST(FrameLayout, CaptionButtonsAtWidth500) {
  const CaptionButtonPlaces b = PlaceCaptionButtons({0, 0, 500, 400});
  EXPECT_EQ(b.close.left, 470);
  EXPECT_EQ(b.maximize.left, 452);
  EXPECT_EQ(b.minimize.left, 434);
  EXPECT_EQ(b.close.top, 6);
  EXPECT_EQ(b.close.right - b.close.left, 15);
}

// The top border of 30 holds the menu bar and then the tab bar, whose height is the browser
// height: 30 - 10 = 20 is where they meet, and the menu bar starts 16 higher, at 4. From below,
// the border of 6 ends the status bar at 394, and its height of 24 puts its top, and the inner
// frame's bottom, at 370.
TEST(FrameLayout, BarsHostBarAndSideBars) {
  FrameLayoutInput in;
  in.client = {0, 0, 500, 400};
  in.metrics = SkinMetrics();
  FrameLayout l = LayOutMainFrame(in);
  EXPECT_EQ(l.menuBar.left, 8);
  EXPECT_EQ(l.menuBar.top, 4);
  EXPECT_EQ(l.menuBar.bottom, 20);
  EXPECT_EQ(l.tabBar.top, 20);
  EXPECT_EQ(l.tabBar.bottom, 30);
  EXPECT_EQ(l.innerFrame.top, 30);
  EXPECT_EQ(l.innerFrame.bottom, 370);
  EXPECT_EQ(l.statusBar.top, 370);
  EXPECT_EQ(l.statusBar.bottom, 394);

  in.hostBarShown = true;
  in.hostBarHeight = 40;
  in.leftBarShown = true;
  // The caller works out the reserved width and passes it in. A 100 wide bar without a scroll bar
  // reserves 109, which is added to the left border of 10 for the inner frame's left edge.
  in.leftBarReserved = SideBarReservedWidth(false, 100, false, 15);
  const FrameLayout h = LayOutMainFrame(in);
  EXPECT_EQ(h.innerFrame.top, 70);  // moved down by 40 and 40 shorter
  EXPECT_EQ(h.innerFrame.bottom, 370);
  EXPECT_EQ(h.hostBar.top, 30);
  EXPECT_EQ(h.hostBar.bottom, 70);
  EXPECT_EQ(h.innerFrame.left, 10 + 109);
  EXPECT_EQ(h.leftBar.left, 10);
  EXPECT_EQ(h.leftBar.top, 30);  // side bars start at the host bar's top
  EXPECT_EQ(h.leftBar.bottom, 370);
}

// A collapsed bar reserves 5 whatever its width, a scroll bar adds its 15 to the 109, and a width
// of 0 reserves nothing at all.
TEST(FrameLayout, ReservedWidthsShapeAndTrackSize) {
  EXPECT_EQ(SideBarReservedWidth(true, 0, false, 15), 5);
  EXPECT_EQ(SideBarReservedWidth(false, 100, true, 15), 124);
  EXPECT_EQ(SideBarReservedWidth(false, 0, false, 15), 0);
  const FrameShape s = MainFrameShape(500, 400);
  // The rounded part reaches one pixel past the width of 500, and the square part begins 50 above
  // the bottom.
  EXPECT_EQ(s.rounded.right, 501);
  EXPECT_EQ(s.squareBottom.top, 350);
  FrameMetrics m{};
  m[kLeftBorderWidth] = 10;
  m[kRightBorderWidth] = 10;
  // The content's 600 plus both side borders gives 620. In the next check the larger limit of 900
  // wins.
  EXPECT_EQ(MinimumTrackSize(600, m, {}).width, 620);
  EXPECT_EQ(MinimumTrackSize(600, m, {-1, -1, -1, 900}).width, 900);
  // The sum is top border, top-left corner height, bottom border and bottom-left corner height.
  EXPECT_EQ(MinimumTrackSize(600, SkinMetrics(), {}).height, 30 + 30 + 6 + 20);
}

// With a margin of 10, a point close to two edges is a corner, so corners must be decided before
// single edges: (495, 5) is TopRight, neither Top nor Right.
TEST(FrameLayout, HitAreas) {
  struct Case { int x, y; FrameHit hit; };
  const Case cases[] = {
      {495, 395, FrameHit::BottomRight}, {2, 2, FrameHit::TopLeft},  {495, 5, FrameHit::TopRight},
      {5, 395, FrameHit::BottomLeft},    {1, 200, FrameHit::Left},   {498, 200, FrameHit::Right},
      {200, 1, FrameHit::Top},           {200, 398, FrameHit::Bottom}, {200, 200, FrameHit::None},
  };
  for (const Case& c : cases) EXPECT_EQ(HitTestFrame(c.x, c.y, 500, 400, 10), c.hit) << c.x << "," << c.y;
}

TEST(BarLayout, MenuButtonsAndTabs) {
  // The first button has its own width: 8 + 50 = 58, then 58 + 40 = 98.
  EXPECT_EQ(MenuButtonLefts(3, 8, 50, 40), (std::vector<int>{8, 58, 98}));
  // Flagged tabs are placed from the right end, the others from the left, each group in list
  // order. In the next line the flagged first and third tabs take 340 and 280, and the second
  // starts at 0.
  EXPECT_EQ(TabLefts({false, false, true}, 400, 60), (std::vector<int>{0, 60, 340}));
  EXPECT_EQ(TabLefts({true, false, true}, 400, 60), (std::vector<int>{340, 0, 280}));
}

TEST(BarLayout, DropDownHeightsAndArrows) {
  const DropDownGeometry twelve = LayOutDropDown(12);
  EXPECT_EQ(twelve.windowHeight, 200);
  EXPECT_EQ(twelve.itemsThatFit, 8);
  EXPECT_EQ(twelve.scrollMax, 4);
  EXPECT_TRUE(twelve.scrollBarShown);
  const DropDownGeometry three = LayOutDropDown(3);
  EXPECT_EQ(three.windowHeight, 100);
  EXPECT_FALSE(three.scrollBarShown);
  EXPECT_EQ(LayOutDropDown(0).windowHeight, 40);

  struct Case { int current, count, back, forward; };
  // {3, 3} has a current index one past the last item and leaves both arrows usable; {0, 0} is the
  // empty list.
  const Case cases[] = {{0, 3, 2, 1}, {2, 3, 1, 2}, {1, 3, 1, 1}, {3, 3, 1, 1}, {0, 0, 2, 1}};
  for (const Case& c : cases) {
    const ArrowStates s = DropDownArrowStates(c.current, c.count);
    EXPECT_EQ(s.back, c.back) << c.current << "/" << c.count;
    EXPECT_EQ(s.forward, c.forward) << c.current << "/" << c.count;
  }
}

// Docked at a side, the gripper is a 20 high strip across the top, with the drag part ending 40
// before the right edge for the two buttons. Docked at top or bottom, it turns into a 20 wide
// column with the buttons above the drag part, and two raised bars that end 10 above the bottom.
TEST(BarLayout, GripperOfADockedToolWindow) {
  const auto same = [](const RECT& r, std::array<LONG, 4> expected) {
    return r.left == expected[0] && r.top == expected[1] && r.right == expected[2] && r.bottom == expected[3];
  };
  const GripperLayout side = LayOutGripper(false, 200, 300);  // docked left or right
  EXPECT_TRUE(same(side.dragStrip, {0, 0, 160, 20}));
  EXPECT_TRUE(same(side.closeButton, {184, 5, 194, 15}));
  EXPECT_TRUE(same(side.actionButton, {170, 5, 180, 15}));
  EXPECT_TRUE(side.raisedBars.empty());
  const GripperLayout top = LayOutGripper(true, 400, 120);  // docked top or bottom
  EXPECT_TRUE(same(top.dragStrip, {0, 40, 20, 120}));
  EXPECT_TRUE(same(top.closeButton, {5, 6, 15, 16}));
  EXPECT_TRUE(same(top.actionButton, {5, 19, 15, 29}));
  ASSERT_EQ(top.raisedBars.size(), 2u);
  EXPECT_TRUE(same(top.raisedBars[0], {8, 38, 11, 110}));
  EXPECT_TRUE(same(top.raisedBars[1], {12, 38, 15, 110}));
}

// Panes are stacked from minus the scroll position: the third starts at 400 - 100 = 300. Three
// panes of 200 in a height of 500 can scroll by 100 at most. With filling on, a single open pane
// grows to 499, one less than the bar.
TEST(BarLayout, PanesScrollAndFill) {
  const auto placed = PlacePanes({200, 200, 200}, {false, false, false}, 100, 500, false);
  EXPECT_EQ(placed[0].top, -100);
  EXPECT_EQ(placed[2].top, 300);
  EXPECT_EQ(SideBarScrollMax(600, 500), 100);
  EXPECT_EQ(ClampScroll(0 + 500, SideBarScrollMax(600, 500)), 100);  // a page down stops at 100
  EXPECT_EQ(ClampScroll(-1, 100), 0);
  const auto filled = PlacePanes({120}, {false}, 0, 500, true);
  EXPECT_EQ(filled[0].height, 499);
  EXPECT_EQ(PlacePanes({24}, {true}, 0, 500, true)[0].height, 24);  // a rolled-up pane keeps its caption
}

TEST(BarLayout, BusyFill) {
  EXPECT_EQ(BusyFillWidth(50, 90), 45);
  EXPECT_EQ(BusyFillWidth(100, 90), 90);
  // 33 percent of 90 is 29.7, and the fraction is dropped.
  EXPECT_EQ(BusyFillWidth(33, 90), 29);
}

// Left and top edges follow the movement, the fourth argument of `start`'s resize calls counting
// `start` and the edge as the first two being followed by it; right and bottom edges go to the
// pointer position after it. The second call moves by nothing and still puts the bottom at 600.
TEST(BarLayout, FloatingResizeStopsAtTheMinimumWithTheOppositeEdgeUnmoved) {
  const RECT start{100, 100, 300, 400};
  // The left edge dragged 120 to the right would leave 80: it stops at 100.
  const RECT left = ResizeFloatingFrame(start, SizeEdge::Left, {120, 5}, {220, 150}, {});
  EXPECT_EQ(left.right, 300);
  EXPECT_EQ(left.left, 200);
  EXPECT_EQ(left.top, 100);  // the left edge ignores vertical movement
  const RECT bottom = ResizeFloatingFrame(start, SizeEdge::BottomRight, {0, 0}, {450, 600}, {700, -1, 320, -1});
  EXPECT_EQ(bottom.right, 420);  // max width 320
  EXPECT_EQ(bottom.bottom, 600);
  // The top edge would go to 100 + 280 = 380 and leave 20, so it stops at 400 - 50 = 350.
  const RECT top = ResizeFloatingFrame(start, SizeEdge::Top, {0, 280}, {0, 0}, {});
  EXPECT_EQ(top.bottom, 400);
  EXPECT_EQ(top.top, 350);  // at least 50 high
}

} // namespace
} // namespace windows
