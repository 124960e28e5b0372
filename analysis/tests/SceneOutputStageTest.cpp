// Scenes from motif regions, and the scene and key entries of the result.

#include "analysis/internal/Analysis.h"
#include "analysis/tests/MelodyFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace analysis::testing {
namespace {

// A work record of `choruses`, each one phrase of one measure-long note and one motif region
// and scene, with the given measure spans and groups.
struct Layout {
  // Spans in measures, one per chorus; a hole between two spans, or after the last one, is what
  // the output tests call a gap.
  std::vector<KadraSpan> sceneMeasures;
  // Parallel to sceneMeasures: BuildWork reads groups[i] for every span, so both need the same
  // length.
  std::vector<std::int32_t> groups;
  // Length of the whole stretch; it may lie past the last span, as 8 does after a span of 0 to 6,
  // which leaves 2 spare measures.
  std::int32_t measureCount;
};

// Entry i of every block refers to entry i of the others, so the index spans are all {i, 1}. The
// function returns void because gtest's ASSERT macros need that.
void BuildWork(const Layout& layout, KadraWork& work) {
  const auto n = static_cast<std::int32_t>(layout.sceneMeasures.size());
  work.measureTicks = kMeasure;
  work.ticksPerBeat = kTicksPerBeat;
  work.measureCount = layout.measureCount;
  ASSERT_TRUE(work.notes.Allocate(16));
  ASSERT_TRUE(work.phrases.Allocate(16));
  ASSERT_TRUE(work.choruses.Allocate(16));
  ASSERT_TRUE(work.repeats.Allocate(16));
  ASSERT_TRUE(work.motifRegions.Allocate(16));
  ASSERT_TRUE(work.mainSections.Allocate(16));
  work.mainSections.SetCount(1);
  for (std::int32_t i = 0; i < n; ++i) {
    const KadraSpan m = layout.sceneMeasures[i];
    // Measures become ticks here: the span {2, 2} gives a note at 2 * 1920 = 3840 that lasts 3840
    // ticks.
    ASSERT_TRUE(work.notes.Append({m.start * kMeasure, m.length * kMeasure, i, kC4, -1, 0}));
    ASSERT_TRUE(work.phrases.Append({{i, 1}, 0.0f, 0.0f, 0.0f, kBoundaryPlaced, 0, 0}));
    ASSERT_TRUE(work.choruses.Append({{i, 1}, {i, 1}, {i, 1}, {}}));
    ASSERT_TRUE(work.repeats.Append({{i, 1}, layout.groups[i]}));
    ASSERT_TRUE(work.motifRegions.Append({{i, 1}, m, layout.groups[i], 0, 0, 0, 0, 0}));
  }
}

TEST(SceneStage, NumbersTypesByFirstAppearance) {
  KadraWork work;
  BuildWork({{{0, 2}, {2, 2}, {4, 2}, {6, 2}}, {5, 2, 5, 7}, 8}, work);
  KadraStatus status{};
  ASSERT_EQ(RunSceneStage(work, status), 1);
  ASSERT_EQ(work.scenes.Count(), 4);
  // Groups 5, 2, 5, 7 become 0, 1, 0, 2: the second 5 takes up the type of the first, and 7 is the
  // third new group.
  const std::int32_t types[] = {0, 1, 0, 2};
  for (std::int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(work.scenes[i].type, types[i]) << i;
    EXPECT_EQ(work.scenes[i].measureSpan.start, 2 * i) << i;
    EXPECT_EQ(work.choruses[i].sceneSpan.start, i) << i;
  }
}

TEST(SceneStage, AShortChorusIsOneScene) {
  // One chorus of one repeat over three motif regions of 2 measures each: the first covers the
  // rest (6 measures are within the 6.4-measure reach).
  KadraWork work;
  BuildWork({{{0, 2}, {2, 2}, {4, 2}}, {0, 1, 2}, 6}, work);
  // BuildWork made three choruses and three repeats; cutting both to one and widening their spans
  // to three entries leaves the motif regions, with their differing groups, under a single chorus.
  work.choruses.SetCount(1);
  work.choruses[0] = {{0, 3}, {0, 3}, {0, 3}, {}};
  work.repeats.SetCount(1);
  work.repeats[0] = {{0, 3}, 0};
  KadraStatus status{};
  ASSERT_EQ(RunSceneStage(work, status), 1);
  ASSERT_EQ(work.scenes.Count(), 1);
  EXPECT_EQ(work.scenes[0].motifSpan.length, 3);
  EXPECT_EQ(work.scenes[0].measureSpan.start, 0);
  EXPECT_EQ(work.scenes[0].measureSpan.length, 6);
}

// Copies the entries, so the vector does not depend on the result's array once FreeResult has run.
std::vector<KadraSceneEntry> SceneEntries(const KadraResult& result) {
  return {result.scenes, result.scenes + result.sceneCount};
}

TEST(OutputStage, StretchesShortGapsAndWritesLongOnes) {
  const struct {
    const char* what;
    Layout layout;
    // Gap entries have -1 as type and main. In these cases fill is 1 on each entry but the last,
    // which has -1.
    std::vector<std::vector<std::int32_t>> entries; // start, count, type, main, fill
  } cases[] = {
      {"2 spare measures stretch the only scene", {{{0, 6}}, {0}, 8}, {{0, 8, 0, 0, -1}}},
      {"3 spare measures give a gap entry", {{{0, 6}}, {0}, 9}, {{0, 6, 0, 0, 1}, {6, 3, -1, -1, -1}}},
      {"a gap of 3 between choruses gets an entry", {{{0, 4}, {7, 4}}, {0, 1}, 11},
       {{0, 4, 0, 0, 1}, {4, 3, -1, -1, 1}, {7, 4, 1, 0, -1}}},
      {"a gap of 2 between choruses is added to the scene before it", {{{0, 4}, {6, 4}}, {0, 1}, 10},
       {{0, 6, 0, 0, 1}, {6, 4, 1, 0, -1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KadraWork work;
    BuildWork(c.layout, work);
    KadraStatus status{};
    ASSERT_EQ(RunSceneStage(work, status), 1);
    KadraResult result{};
    ASSERT_EQ(RunOutputStage(work, result, status), 1);
    const std::vector<KadraSceneEntry> entries = SceneEntries(result);
    // Must stop the test on a mismatch, since the loop indexes c.entries by the position in
    // entries.
    ASSERT_EQ(entries.size(), c.entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const KadraSceneEntry& e = entries[i];
      EXPECT_EQ((std::vector<std::int32_t>{e.startMeasure, e.measureCount, e.type, e.main, e.fill}),
                c.entries[i]) << i;
    }
    EXPECT_GE(result.sceneCapacity, result.sceneCount + 10);
    // Keys follow the motif regions, not the scene entries, so a gap entry adds no key.
    EXPECT_EQ(result.keyCount, work.motifRegions.Count());
    EXPECT_EQ(result.mainSectionCount, 1);
    FreeResult(&result);
  }
}

} // namespace
} // namespace analysis::testing
