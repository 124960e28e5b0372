// Where dropped blocks land, and stored offsets that reach past the song's range.
#include "views/model/BlockDrop.h"

#include <gtest/gtest.h>

#include <limits>

namespace views {
namespace {

// A clip's start is the tick plus relativeStart and its row the drop row plus trackOffset: the
// first case gives 3840 + 960 = 4800, end 5760, row 2 + 1 = 3. A start before 0 becomes 0 with the
// length kept, even where the sum of two kMin does not fit 32 bits. A negative length, or an end
// or row out of range, is refused.
TEST(BlockDropTest, PlaceClipRefusesOffsetsPastTheRange) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int32_t relativeStart, length, trackOffset, tick, row;
    bool placed;
    std::int32_t start, end, clipRow;
  };
  const Case cases[] = {
      {960, 960, 1, 3840, 2, true, 4800, 5760, 3},
      {-5000, 960, 0, 3840, 0, true, 0, 960, 0},  // not before the song's start
      {kMin, 960, 0, kMin, 0, true, 0, 960, 0},
      {kMax, 960, 0, kMax, 0, false, 0, 0, 0},
      {0, kMax, 0, 960, 0, false, 0, 0, 0},
      {0, -1, 0, 960, 0, false, 0, 0, 0},
      {0, 960, kMin, 0, kMin, false, 0, 0, 0},
      {0, 960, kMax, 0, kMax, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    song::CBlockClip clip;
    clip.relativeStart = c.relativeStart;
    clip.length = c.length;
    clip.trackOffset = c.trackOffset;
    std::int32_t start = 0, end = 0, row = 0;
    ASSERT_EQ(PlaceClip(clip, c.tick, c.row, start, end, row), c.placed) << c.relativeStart << " " << c.length;
    // The zeros in the refused rows are filler and are not compared.
    if (!c.placed) continue;
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(row, c.clipRow);
  }
}

} // namespace
} // namespace views
