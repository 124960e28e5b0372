// Where the clip is drawn in each view mode, and the loading progress bar.
#include "controls/video/ClipviewIds.h"
#include "controls/video/VideoLayout.h"

#include <gtest/gtest.h>

namespace video {
namespace {

TEST(VideoLayout, EachViewModePlacesTheClip) {
  struct Case {
    const char* name;
    int mode;
    QRect client;
    QSize native;
    QRect expected;
  };
  // Fitting keeps the proportions: 64 x 48 in a 200 x 100 window takes the full height, a width of
  // 100 * 64 / 48 = 133 and a left edge of (200 - 133) / 2 = 33. A clip larger than the window is
  // centred as well, so double size in 100 x 80 starts at (100 - 128) / 2 = -14 and (80 - 96) / 2
  // = -8. A negative height counts by its magnitude.
  const Case cases[] = {
      {"fit, wider window: centred across", kFitToWindow, QRect(0, 0, 200, 100), QSize(64, 48), QRect(33, 0, 133, 100)},
      {"fit, taller window: centred down", kFitToWindow, QRect(0, 0, 128, 200), QSize(64, 48), QRect(0, 52, 128, 96)},
      {"fit, same proportions", kFitToWindow, QRect(0, 0, 128, 96), QSize(64, 48), QRect(0, 0, 128, 96)},
      {"fit without a size", kFitToWindow, QRect(0, 0, 128, 96), QSize(0, 0), QRect(0, 0, 128, 96)},
      {"actual size", kActualSize, QRect(0, 0, 128, 96), QSize(64, 48), QRect(32, 24, 64, 48)},
      {"double size", kDoubleSize, QRect(0, 0, 100, 80), QSize(64, 48), QRect(-14, -8, 128, 96)},
      {"negative native height", kActualSize, QRect(0, 0, 128, 96), QSize(64, -48), QRect(32, 24, 64, 48)},
  };
  for (const Case& c : cases) EXPECT_EQ(VideoDestination(c.mode, c.client, c.native), c.expected) << c.name;
}

// The values follow 20 * log10(counter), cut to a whole number: 10 gives 20 and 99 gives 39.
// 100000 reaches 100 and wraps to 0; counters below 1 have no usable logarithm and give 0.
TEST(VideoLayout, TheProgressBarGrowsWithTheLogarithmOfTheCounter) {
  EXPECT_EQ(ProgressPercent(-1), 0);
  EXPECT_EQ(ProgressPercent(0), 0);
  EXPECT_EQ(ProgressPercent(1), 0);
  EXPECT_EQ(ProgressPercent(10), 20);
  EXPECT_EQ(ProgressPercent(99), 39);
  EXPECT_EQ(ProgressPercent(100000), 0) << "it starts again past 100";
  const QRect bounds(0, 0, 200, 100);
  EXPECT_EQ(ProgressTrack(bounds), QRect(20, 10, 160, 10));
  // 20 percent of the track's width of 160 is 32.
  EXPECT_EQ(ProgressFill(bounds, 20), QRect(20, 10, 32, 10));
}

} // namespace
} // namespace video
