// Time code words and frame counts, with drop-frame counting at 29.97 frames per second.
#include "core/TimeCode.h"

#include <gtest/gtest.h>

namespace {

using namespace core::timecode;

TEST(TimeCode, FramesAndWordsConvertBothWays) {
  struct Case {
    int hours, minutes, seconds, frames, rate;
    std::int64_t count;
  } cases[] = {
      {0, 1, 0, 2, 2, 1800},           // drop-frame: labels 0 and 1 of minute 1 are skipped
      {0, 10, 0, 0, 2, 17982},         // every tenth minute keeps them
      {0, 0, 59, 29, 2, 1799},
      {0, 2, 0, 2, 2, 3598},
      {1, 0, 0, 0, 2, 107892},
      {0, 0, 1, 0, 0, 24},
      {1, 2, 3, 4, 1, (3600 + 120 + 3) * 25 + 4},
      {23, 59, 59, 29, 3, 24LL * 3600 * 30 - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const DWORD word = PackWord(c.hours, c.minutes, c.seconds, c.frames, c.rate);
    EXPECT_EQ(FramesFromWord(word), c.count);
    EXPECT_EQ(WordFromFrames(c.count, c.rate), word);
  }
  EXPECT_EQ(WordFromFrames(24LL * 3600 * 30, 3), PackWord(0, 0, 0, 0, 3)) << "24 hours wrap";
  EXPECT_EQ(AddFrames(PackWord(0, 0, 59, 28, 2), 2), PackWord(0, 1, 0, 2, 2));
}

TEST(TimeCode, HundredthsOfFramesAndTimeConvert) {
  EXPECT_EQ(UnitsFromFrames100(2400, 0), kUnitsPerSecond);
  EXPECT_EQ(Frames100FromUnits(kUnitsPerSecond, 2), 2997);
  EXPECT_EQ(UnitsFromFrames100(25, 1), kUnitsPerSecond / 100) << "a quarter frame at 25 fps";
}

} // namespace
