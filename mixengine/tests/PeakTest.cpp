/*
 * Runs Peak over short sample lists and checks that it returns the largest magnitude, with empty
 * input giving 0 and NaNs skipped. The lists place the peak in different positions, since code
 * that works in groups of eight can miss a lane or the tail.
 */
#include "mixengine/Ramp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace mixengine {
namespace {

TEST(Peak, IsTheLargestMagnitudeOfTheBlockWhereverItLies) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* what;
    std::vector<float> samples;
    float peak;
  } cases[] = {
      {"empty", {}, 0.0f},
      {"silence", std::vector<float>(512, 0.0f), 0.0f},
      {"negative zero", {-0.0f, -0.0f}, 0.0f},
      {"a negative peak", {0.1f, -0.75f, 0.5f, 0.2f, 0.0f, 0.3f, 0.1f, 0.6f, 0.4f}, 0.75f},
      {"in the tail after whole groups of eight", {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, -0.9f}, 0.9f},
      {"in the last lane", {0, 0, 0, 0, 0, 0, 0, 0.8f}, 0.8f},
      {"NaNs passed over", {kNaN, 0.25f, kNaN, -0.5f, 0, 0, 0, 0, kNaN}, 0.5f},
      {"an infinity", {0.5f, -std::numeric_limits<float>::infinity()}, std::numeric_limits<float>::infinity()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const float peak = Peak(c.samples.data(), static_cast<int>(c.samples.size()));
    EXPECT_EQ(peak, c.peak);
    // Needed beside the comparison above, which takes -0.0 and 0.0 as equal.
    EXPECT_FALSE(std::signbit(peak));
  }
}

} // namespace
} // namespace mixengine
