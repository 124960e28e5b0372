/*
 * Feeds CycleCounter made-up counter readings and checks the position each cycle gets: the
 * distance from the first reading, but no less than the previous position plus the previous
 * cycle's length. A second test checks that Reset makes the next reading the new origin.
 */
#include "platform/audio/CycleCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::uint32_t kPeriod = 256;

struct Case {
  const char* what;
  std::vector<std::uint32_t> counter;   ///< the server's frame counter read at each cycle
  std::vector<std::int64_t> positions;  ///< the positions the cycles get
  std::vector<std::uint32_t> frames;    ///< each cycle's length; kPeriod where not given
};

TEST(CycleCounter, EachCycleBeginsAtLeastThePreviousCyclesLengthOnAndCyclesRunWithoutUsCount) {
  // In the third case the repeated 1256 would give 256 again, so the cycle gets 256 + 256 = 512;
  // then 1768 - 1000 = 768 is back on the counter. In the wrapping case 0 - 0xFFFFFF00 is 256 in
  // 32-bit arithmetic.
  const Case cases[] = {
      {"cycles in a row", {1000, 1256, 1512}, {0, 256, 512}, {}},
      {"two cycles the server ran without us", {1000, 1256, 2024, 2280}, {0, 256, 1024, 1280}, {}},
      {"a counter read a cycle out of date", {1000, 1256, 1256, 1768}, {0, 256, 512, 768}, {}},
      {"a counter read behind the last", {1000, 1256, 1000, 1768}, {0, 256, 512, 768}, {}},
      {"the 32-bit counter wraps", {0xFFFFFF00u, 0u, 256u}, {0, 256, 512}, {}},
      {"the period grows", {1000, 1256, 1768, 1768}, {0, 256, 768, 1280}, {256, 512, 512, 512}},
  };
  for (const Case& c : cases) {
    audio::CycleCounter counter;
    std::vector<std::int64_t> positions;
    for (std::size_t i = 0; i < c.counter.size(); ++i) {
      positions.push_back(counter.Next(c.counter[i], c.frames.empty() ? kPeriod : c.frames[i]));
      // The sum is taken in 32 bits, so it wraps as the server's counter does.
      EXPECT_EQ(counter.CycleFrame(), c.counter.front() + static_cast<std::uint32_t>(positions.back())) << c.what;
    }
    EXPECT_EQ(positions, c.positions) << c.what;
  }
}

TEST(CycleCounter, AResetStartsAtZeroAgain) {
  audio::CycleCounter counter;
  counter.Next(5000, kPeriod);
  EXPECT_EQ(counter.Next(5256, kPeriod), 256);
  counter.Reset();
  EXPECT_EQ(counter.Next(90000, kPeriod), 0);
  EXPECT_EQ(counter.Next(90256, kPeriod), 256);
}

} // namespace
