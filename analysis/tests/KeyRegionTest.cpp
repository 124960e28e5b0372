// Key regions: the regions of one material take their keys a fixed interval apart, and a
// melody in one key gives every region that key.

#include "analysis/tests/MelodyFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace analysis::testing {
namespace {

// Eight measures of the major scale on `tonic`: up and down in quarters, a whole note closing.
Melody ScalePhrase(std::int32_t tonic) {
  Melody melody;
  constexpr std::int32_t kSteps[] = {0, 2, 4, 5, 7, 9, 11, 12, 11, 9, 7, 5, 4, 2,
                                     0, 2, 4, 5, 7, 9, 11, 12, 7,  4, 0, 4, 7, 12};
  for (std::int32_t step : kSteps) melody.Note(tonic + step, kTicksPerBeat);
  melody.Note(tonic, kMeasure);
  return melody;
}

TEST(KeyScaleStage, RegionsOfOneMaterialTakeTheirKeysAFixedIntervalApart) {
  const struct {
    const char* what;
    std::vector<std::int32_t> tonics;  // of the four phrases
    std::vector<std::int32_t> keys;    // absolute key of each region
    std::vector<std::int32_t> shifts;
  } cases[] = {
      {"one key throughout", {60, 60, 60, 60}, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"the phrase moved a tritone up and back", {60, 66, 60, 66}, {0, 6, 0, 6}, {0, 6, 0, 6}},
      {"G major and its move to B flat", {67, 70, 67, 70}, {7, 10, 7, 10}, {0, 3, 0, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Melody melody;
    for (std::int32_t tonic : c.tonics) melody.Then(ScalePhrase(tonic));
    const KadraInput input = melody.Input();
    KadraWork work;
    KadraStatus status{};
    ASSERT_EQ(RunStages(input, work, status, Stage::KeyScale), 1);
    std::vector<std::int32_t> keys, shifts;
    for (const KadraKeyRegion& region : work.keyRegions) {
      keys.push_back(region.absoluteKey);
      shifts.push_back(region.shift);
      EXPECT_EQ(region.group, work.keyRegions[0].group) << "one material, one group";
      EXPECT_EQ(region.scale, work.keyRegions[0].scale) << "one scale";
    }
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(shifts, c.shifts);
  }
}

} // namespace
} // namespace analysis::testing
