/*
 * Checks the conversion between song ticks and pixels, and how zoom, scroll offset and playback
 * position affect each other. Setting a position returns an action that tells the caller whether
 * to move the line, scroll the contents or repaint. The tests set zoom, width and scroll first,
 * because the action chosen depends on them.
 */
#include "views/model/CTimeLine.h"

#include <gtest/gtest.h>

namespace views {
namespace {

TEST(CTimeLine, MapsTicksAndPixels) {
  CTimeLine line;
  line.SetTicksPerPixel(64);
  EXPECT_EQ(line.TickToX(3840), 60);  // a 4/4 measure is 60 pixels at zoom 64
  EXPECT_EQ(line.TickToX(127), 1);    // integer division
  EXPECT_EQ(line.TickToX(-5), 0);     // before the origin
  EXPECT_EQ(line.XToTick(60), 3840);
  line.SetTicksPerPixel(0);           // a zero zoom would divide by zero
  EXPECT_EQ(line.TicksPerPixel(), 1);
}

// The scroll offset is in pixels, so it must be recomputed with the zoom: 6400 / 32 = 200 and 6400
// / 128 = 50. The position line follows in the same way, 12800 / 32 = 400.
TEST(CTimeLine, ZoomKeepsTheLeftEdgeTick) {
  CTimeLine line;
  line.SetTicksPerPixel(64);
  line.SetClientWidth(1000);
  line.SetScrollX(100);  // tick 6400 at the left edge
  // At zoom 64 this is pixel 200, inside the visible 100 to 1100, so the call itself does not
  // shift the left edge.
  line.SetPosition(12800, false);
  line.SetTicksPerPixel(32);
  EXPECT_EQ(line.ScrollX(), 200);
  EXPECT_EQ(line.PositionX(), 400);
  line.SetTicksPerPixel(128);
  EXPECT_EQ(line.ScrollX(), 50);
  EXPECT_EQ(line.PositionX(), 100);
}

TEST(CTimeLine, PositionFollowsPlaybackAndScrollLock) {
  using K = PositionAction::Kind;
  struct Case {
    const char* what;
    bool playing, follow, scrollLock;
    std::int32_t scrollX;  // before
    std::int32_t x;        // new position x (ticks per pixel 1, client 400 wide)
    K action;
    std::int32_t scrollAfter;
    // Left at 0 in the rows that do not scroll the contents, and compared there too.
    std::int32_t scrollBy = 0;
  };
  // With 400 pixels from scroll 100, the right edge is 500 and the middle 300. Following to 350
  // passes the middle by 50, so the contents scroll by 50. A jump to 1200 puts the line in the
  // middle, 1200 - 200 = 1000. Near the start, 150 - 200 would be negative, and the left edge goes
  // to 150 itself.
  const Case cases[] = {
      {"stopped, on screen: the line moves", false, false, false, 100, 300, K::MoveLine, 100},
      {"stopped, one past the right edge still moves", false, false, false, 100, 501, K::MoveLine, 100},
      {"stopped, off screen: the left edge jumps to it", false, false, false, 100, 900, K::Repaint, 900},
      {"stopped, off screen with scroll lock: repaint only", false, false, true, 100, 900, K::Repaint, 100},
      {"playing without follow acts as stopped", true, false, false, 100, 900, K::Repaint, 900},
      {"follow: left half, on screen", true, true, false, 100, 250, K::MoveLine, 100},
      {"follow: left of the screen goes half a screen back", true, true, false, 1000, 700, K::Repaint, 500},
      {"follow: left of the screen near the start", true, true, false, 1000, 150, K::Repaint, 150},
      {"follow: right half scrolls the contents", true, true, false, 100, 350, K::ScrollBy, 150, 50},
      {"follow: far right jumps", true, true, false, 100, 1200, K::Repaint, 1000},
      {"follow with scroll lock never scrolls", true, true, true, 100, 1200, K::MoveLine, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTimeLine line;
    line.SetTicksPerPixel(1);
    line.SetClientWidth(400);
    line.SetFollowPlayback(c.follow);
    line.SetScrollLock(c.scrollLock);
    line.SetScrollX(c.scrollX);
    const PositionAction a = line.SetPosition(c.x, c.playing);
    EXPECT_EQ(a.kind, c.action);
    EXPECT_EQ(line.ScrollX(), c.scrollAfter);
    EXPECT_EQ(a.scrollPixels, c.scrollBy);
    EXPECT_EQ(line.PositionX(), c.x);
  }
}

// Ticks 640 and 641 both fall on pixel 10, so nothing needs drawing, but the exact tick must still
// be stored.
TEST(CTimeLine, SamePixelDoesNothing) {
  CTimeLine line;
  line.SetTicksPerPixel(64);
  line.SetPosition(640, false);
  EXPECT_EQ(line.SetPosition(641, false).kind, PositionAction::None);
  EXPECT_EQ(line.PositionTick(), 641);
}

} // namespace
} // namespace views
