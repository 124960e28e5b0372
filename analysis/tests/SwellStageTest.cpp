// The swell of the scene types: a type whose melody leaps and changes its rhythm is more
// intense than one that only steps in even notes, and the calmer type takes the first main
// section.

#include "analysis/tests/MelodyFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace analysis::testing {
namespace {

struct SceneMelody {
  std::int32_t type;
  std::vector<std::pair<std::int32_t, std::int32_t>> notes;  // pitch, length
};

// One phrase and one scene per entry, the scenes one after the other.
void SwellStageBuildWork(const std::vector<SceneMelody>& scenes, KadraWork& work) {
  work.measureTicks = kMeasure;
  work.ticksPerBeat = kTicksPerBeat;
  ASSERT_TRUE(work.notes.Allocate(64));
  ASSERT_TRUE(work.phrases.Allocate(16));
  ASSERT_TRUE(work.scenes.Allocate(16));
  std::int32_t tick = 0;
  for (std::int32_t s = 0; s < static_cast<std::int32_t>(scenes.size()); ++s) {
    const std::int32_t first = work.notes.Count();
    for (const auto& [pitch, length] : scenes[s].notes) {
      ASSERT_TRUE(work.notes.Append({tick, length, work.notes.Count(), pitch, -1, 0}));
      tick += length;
    }
    ASSERT_TRUE(work.phrases.Append({{first, work.notes.Count() - first}, 0.0f, 0.0f, 0.0f, kBoundaryPlaced, 0, 0}));
    ASSERT_TRUE(work.scenes.Append({{s, 1}, {s, 1}, {}, 0, 0, scenes[s].type, -1}));
  }
}

TEST(SwellStage, LeapsAndRhythmMakeATypeIntenseAndTheCalmTypeTakesTheFirstMain) {
  constexpr std::int32_t q = kTicksPerBeat;
  const std::vector<std::pair<std::int32_t, std::int32_t>> steps{{60, q}, {62, q}, {64, q}, {65, q},
                                                                  {64, q}, {62, q}, {60, q}, {62, q}};
  const std::vector<std::pair<std::int32_t, std::int32_t>> leaps{{60, q / 2}, {67, q},     {60, q / 2}, {72, 2 * q},
                                                                  {64, q / 2}, {76, q},     {62, q / 2}, {71, q}};
  // Types are numbered by first appearance, as the scene stage numbers them.
  const struct {
    const char* what;
    std::vector<SceneMelody> scenes;
    std::vector<std::int32_t> mains;  // by scene
  } cases[] = {
      {"calm first", {{0, steps}, {1, leaps}, {0, steps}, {1, leaps}}, {0, 1, 0, 1}},
      {"lively first", {{0, leaps}, {1, steps}, {0, leaps}, {1, steps}}, {1, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KadraWork work;
    SwellStageBuildWork(c.scenes, work);
    KadraInput input{};
    input.mainSectionCount = 2;
    KadraStatus status{};
    ASSERT_EQ(RunSwellStage(input, work, status), 1);
    ASSERT_EQ(work.swells.Count(), 2);
    // Sorted calmest first: the stepwise type has no leaps and so no swell.
    EXPECT_EQ(work.swells[0].swell, 0.0f);
    EXPECT_GT(work.swells[1].swell, 0.0f);
    EXPECT_EQ(work.swells[1].leapScore, 100.0f) << "the leaping type has the most leaps per tick";
    std::vector<std::int32_t> mains;
    for (const KadraScene& scene : work.scenes) mains.push_back(scene.main);
    EXPECT_EQ(mains, c.mains);
  }
}

} // namespace
} // namespace analysis::testing
