// Key regions: the regions of one material take their keys a fixed interval apart, and a
// melody in one key gives every region that key. Motif regions: key regions split at strong
// phrase boundaries well inside them.

#include "analysis/tests/MelodyFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(MotifStage, KeyRegionsSplitAtStrongBoundariesThreeMeasuresInside) {
  // Four phrases of four measures, each closing on a whole note, of four different tunes.
  const std::vector<std::vector<std::int32_t>> phrases{{60, 62, 64, 65, 67, 65, 64, 62, 60, 64, 67, 72},
                                                       {72, 71, 69, 67, 65, 64, 62, 60, 62, 64, 65, 67},
                                                       {64, 64, 65, 67, 67, 65, 64, 62, 60, 60, 62, 64},
                                                       {67, 69, 71, 72, 71, 69, 67, 65, 64, 62, 61, 60}};
  Melody melody;
  for (const auto& phrase : phrases) {
    for (std::int32_t pitch : phrase) melody.Note(pitch, kTicksPerBeat);
    melody.Note(phrase.back(), kMeasure);
  }
  const KadraInput input = melody.Input();
  KadraWork work;
  KadraStatus status{};
  ASSERT_EQ(RunStages(input, work, status, Stage::Motif), 1);
  // Every phrase start lies at least three measures inside the region it ends up splitting, so
  // each phrase becomes a motif region of its own, each a new piece with a group of its own.
  std::vector<std::pair<std::int32_t, std::int32_t>> measures;
  std::vector<std::int32_t> groups;
  for (const KadraMotifRegion& region : work.motifRegions) {
    measures.emplace_back(region.measureSpan.start, region.measureSpan.length);
    groups.push_back(region.group);
    EXPECT_EQ(region.absoluteKey, 0) << "C throughout";
  }
  EXPECT_EQ(measures, (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 4}, {4, 4}, {8, 4}, {12, 4}}));
  std::sort(groups.begin(), groups.end());
  EXPECT_EQ(std::adjacent_find(groups.begin(), groups.end()), groups.end()) << "no two tunes share a group";
}

} // namespace
} // namespace analysis::testing
