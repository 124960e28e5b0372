// Shading, colour keys, opaque runs and the twelve frame pieces.
#include "content/windows/layout/DrawingRules.h"

#include <gtest/gtest.h>

namespace windows {
namespace {

// Each channel is taken modulo 256 and carries nothing into its neighbours: 0 - 20 gives 236, and
// 250 + 20 = 270 gives 14. The third case stays in range and shows plain subtraction.
TEST(ShadeColor, WrapsEachChannelWithoutClamping) {
  struct Case { COLORREF in; int delta; COLORREF out; };
  const Case cases[] = {
      {RGB(0, 0, 0), -20, RGB(236, 236, 236)},
      {RGB(250, 10, 100), 20, RGB(14, 30, 120)},
      {RGB(197, 203, 219), -50, RGB(147, 153, 169)},
  };
  for (const Case& c : cases) EXPECT_EQ(ShadeColor(c.in, c.delta), c.out);
}

// Builds an opaque pixel as 0xAARRGGBB. RGB() stores red in the low byte instead, so pixels and
// keys must each be made with their own helper.
constexpr std::uint32_t Argb(int r, int g, int b) {
  return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
         static_cast<std::uint32_t>(b);
}

// The tolerance 0x101010 allows 16 per channel, counted up from the key: with key green 0, a green
// of 16 is cut and 17 stays, while red 254 lies below the key's 255 and stays. Pixel and key hold
// red and blue in opposite places and are compared as they lie, so a pure red key cuts blue
// pixels. Comparing like with like would change the shape of every picture whose key has unequal
// red and blue.
TEST(ColourKey, ToleranceWidensUpwardsAndRedMeetsBlue) {
  struct Case { const char* what; std::uint32_t pixel; COLORREF key; bool transparent; };
  const COLORREF magenta = RGB(255, 0, 255);
  const COLORREF red = RGB(255, 0, 0);
  const Case cases[] = {
      {"magenta exact", Argb(255, 0, 255), magenta, true},
      {"magenta green 16", Argb(255, 16, 255), magenta, true},
      {"magenta green 17", Argb(255, 17, 255), magenta, false},
      {"magenta red 254", Argb(254, 0, 255), magenta, false},  // only upwards from the key
      {"red key: blue 255 small red", Argb(16, 16, 255), red, true},
      {"red key: a red pixel stays", Argb(255, 0, 0), red, false},
      {"white key", Argb(255, 255, 255), RGB(255, 255, 255), true},
      {"white key off-white", Argb(250, 255, 255), RGB(255, 255, 255), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsKeyTransparent(c.pixel, c.key, 0x101010), c.transparent);
  }
}

// x1 is one past the last opaque pixel, so {0, 0, 4} covers the four pixels 0 to 3 of row 0.
struct OpaqueRun {
  int x0, y, x1;
  bool operator==(const OpaqueRun&) const = default;
};

std::vector<OpaqueRun> Runs(const CWMImage& image, COLORREF key) {
  std::vector<OpaqueRun> runs;
  ForEachOpaqueRun(image, key, 0x101010, [&](int x0, int y, int x1) { runs.push_back({x0, y, x1}); });
  return runs;
}

TEST(OpaqueRuns, TransparentOpaqueAndShapedPictures) {
  CWMImage white(4, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) white.SetPixel(x, y, Argb(255, 255, 255));
  EXPECT_TRUE(Runs(white, RGB(255, 255, 255)).empty());
  // Rows are reported one by one; equal runs in neighbouring rows are not merged into one
  // rectangle.
  EXPECT_EQ(Runs(CWMImage(4, 2), RGB(255, 255, 255)), (std::vector<OpaqueRun>{{0, 0, 4}, {0, 1, 4}}));

  CWMImage shaped = white;
  shaped.SetPixel(1, 0, Argb(0, 0, 0));
  shaped.SetPixel(3, 0, Argb(0, 0, 0));
  shaped.SetPixel(0, 1, Argb(10, 20, 30));
  shaped.SetPixel(1, 1, Argb(10, 20, 30));
  // The white pixel at column 2 splits row 0 into two runs. Row 1 has two touching pixels, which
  // form one. The comparison also fixes the order: top to bottom, then left to right.
  EXPECT_EQ(Runs(shaped, RGB(255, 255, 255)), (std::vector<OpaqueRun>{{1, 0, 2}, {3, 0, 4}, {0, 1, 2}}));
}

// The twelve values all differ, so a piece built from the wrong metric gives a wrong rectangle.
// The indices are those of FrameMetric.
FrameMetrics Metrics() {
  FrameMetrics m{};
  m[0] = 30; m[1] = 20; m[2] = 10; m[3] = 25; m[4] = 12; m[5] = 5; m[6] = 6;
  m[7] = 8; m[8] = 15; m[9] = 9; m[10] = 16; m[11] = 7;
  return m;
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Right and bottom pieces are measured from the far edges of the 100 by 80 picture: the top-right
// corner starts at 100 - 25 = 75, the bottom row at 80 - 8 = 72. The top filler is column 19, the
// last one of the 20 wide top-left corner.
TEST(FramePieces, CutFromTheCornersAndOnePixelFillers) {
  const auto p = FramePieceSources(Metrics(), 100, 80);
  EXPECT_TRUE(Same(p[kPieceTopLeft], {0, 0, 20, 30}));
  EXPECT_TRUE(Same(p[kPieceTopRight], {75, 0, 100, 30}));
  EXPECT_TRUE(Same(p[kPieceTopFiller], {19, 0, 20, 30}));
  EXPECT_TRUE(Same(p[kPieceLeftFiller], {0, 39, 5, 40}));
  EXPECT_TRUE(Same(p[kPieceRightLower], {94, 65, 100, 72}));
  EXPECT_TRUE(Same(p[kPieceBottomFiller], {14, 72, 15, 80}));
}

TEST(FramePieces, PaintStepsStretchOnlyFillersAndCaptionOnlyKeepsTheTopRow) {
  const FrameMetrics m = Metrics();
  const auto p = FramePieceSources(m, 100, 80);
  const auto all = FrameDrawSteps(m, 300, 200, false, p);
  // The steps are read by fixed index below, so a wrong count must stop the test here.
  ASSERT_EQ(all.size(), 12u);
  EXPECT_TRUE(Same(all[1].target, {275, 0, 300, 30}));   // top-right at its own size
  EXPECT_TRUE(Same(all[2].target, {20, 0, 275, 30}));    // top filler stretched
  EXPECT_TRUE(Same(all[3].target, {15, 192, 284, 200})); // bottom filler
  EXPECT_TRUE(Same(all[10].target, {294, 185, 300, 192}));
  EXPECT_EQ(FrameDrawSteps(m, 300, 200, true, p).size(), 3u);
  // A frame exactly m1 + m3 wide has an empty top filler.
  const auto narrow = FrameDrawSteps(m, 45, 200, false, p);
  EXPECT_EQ(narrow[2].target.right - narrow[2].target.left, 0);
}

TEST(Backdrop, ChildWiderThanThePictureStretchesTheLastColumn) {
  const BackdropSource inside = BackdropSourceFor({8, 4, 108, 20}, 600, 300, 200, false);
  EXPECT_TRUE(Same(inside.source, {8, 4, 108, 20}));
  EXPECT_EQ(inside.stretchedWidth, 0);
  const BackdropSource wide = BackdropSourceFor({10, 0, 400, 16}, 600, 300, 200, false);
  // The source is 250 wide and the child 390; the missing 140 come from the stretched column.
  EXPECT_TRUE(Same(wide.source, {10, 0, 260, 16}));
  EXPECT_EQ(wide.stretchedWidth, 140);
  // The child's top is 30 above the parent's bottom at 600, and 30 above the bottom of the 200
  // high picture is 170.
  const BackdropSource bottom = BackdropSourceFor({5, 570, 100, 590}, 600, 300, 200, true);
  EXPECT_EQ(bottom.source.top, 170);  // anchored to the parent's bottom edge
}

} // namespace
} // namespace windows
