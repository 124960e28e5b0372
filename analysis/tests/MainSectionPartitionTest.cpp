// The polynomial main-section partition against the exhaustive search it replaces.

#include "analysis/internal/MainSectionPartition.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace analysis {
namespace {

// Tries every division in order (section 0 takes 1 type, then 2, ...; each later section the
// same way; the last takes the rest) and keeps the first whose deviation beats the best so far.
void ExhaustiveSearch(const std::vector<std::int64_t>& ticks, const std::vector<std::int64_t>& targets,
                      std::int32_t sections, std::int32_t section, std::int32_t first,
                      std::vector<std::int32_t>& trial, std::int64_t& best,
                      std::vector<std::int32_t>& chosen) {
  const auto types = static_cast<std::int32_t>(ticks.size());
  // The last section has no choice of size: it takes the types that remain, which completes the
  // trial so that it can be scored.
  if (section == sections - 1) {
    for (std::int32_t t = first; t < types; ++t) trial[t] = section;
    const std::int64_t deviation = DivisionDeviation(ticks, targets, trial);
    if (deviation < best) {
      best = deviation;
      chosen = trial;
    }
    return;
  }
  // Leaves at least one type for each later section. With 5 types and 3 sections, section 0 may
  // take up to 5 - 0 - 2 = 3; after that, section 1 starts at type 3 and may take 5 - 3 - 1 = 1.
  const std::int32_t most = types - first - (sections - 1 - section);
  for (std::int32_t size = 1; size <= most; ++size) {
    // Nothing has to be undone between sizes. The entries before `first` belong to earlier
    // sections, and those from `first` on are written again here or by the deeper calls before
    // they are scored.
    for (std::int32_t t = first; t < first + size; ++t) trial[t] = section;
    ExhaustiveSearch(ticks, targets, sections, section + 1, first + size, trial, best, chosen);
  }
}

// `best` goes in as the score to beat and comes out as the score reached. `mains` holds the
// section of each type.
struct Outcome {
  std::int64_t best;
  std::vector<std::int32_t> mains;
};

Outcome Exhaustive(const std::vector<std::int64_t>& ticks, const std::vector<std::int64_t>& targets,
                   std::int32_t sections, std::int64_t start) {
  // If no division has a deviation below `start`, both members come back as set here, with all
  // types in section 0.
  Outcome outcome{start, std::vector<std::int32_t>(ticks.size(), 0)};
  std::vector<std::int32_t> trial(ticks.size(), 0);
  ExhaustiveSearch(ticks, targets, sections, 0, 0, trial, outcome.best, outcome.mains);
  return outcome;
}

Outcome Polynomial(const std::vector<std::int64_t>& ticks, const std::vector<std::int64_t>& targets,
                   std::int32_t sections, std::int64_t start) {
  Outcome outcome{start, std::vector<std::int32_t>(ticks.size(), 0)};
  // The call updates best and mains in place, as the exhaustive search does, so the two outcomes
  // can be compared directly. A fatal ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(PartitionMainSections(ticks, targets, sections, outcome.best, outcome.mains));
  return outcome;
}

TEST(MainSectionPartition, AgreesWithTheExhaustiveSearchOnRandomInputs) {
  // A fixed seed repeats the same rounds on a given standard library, so a reported round number
  // can be run again.
  std::mt19937 random(20240611);
  for (int round = 0; round < 20000; ++round) {
    // Eight types have at most 35 divisions (7 choose 3, for four sections), which keeps 20000
    // exhaustive searches quick. The section count below never exceeds the types, since each
    // section needs one.
    const auto types = std::uniform_int_distribution<std::int32_t>(1, 8)(random);
    const auto sections = std::uniform_int_distribution<std::int32_t>(1, types)(random);
    const auto extra = std::uniform_int_distribution<std::int32_t>(0, 3)(random);
    // Small values make equal deviations, and so the tie rule, common.
    const std::int64_t scale = round % 2 == 0 ? 6 : 1000;
    std::vector<std::int64_t> ticks(types);
    for (auto& t : ticks) t = std::uniform_int_distribution<std::int64_t>(0, scale)(random);
    // There may be up to three more targets than sections, so both searches must treat the surplus
    // alike.
    std::vector<std::int64_t> targets(sections + extra);
    for (auto& t : targets) t = std::uniform_int_distribution<std::int64_t>(0, 3 * scale)(random);
    std::int64_t total = 0;
    for (auto t : ticks) total += t;
    // Every third round starts from the total, as the fixed cases below do. The others start from
    // up to `scale` below it to four times `scale` above it, which also covers starts that no
    // division can beat.
    const std::int64_t start = round % 3 == 0 ? total : total + std::uniform_int_distribution<std::int64_t>(-scale, 4 * scale)(random);

    const Outcome expected = Exhaustive(ticks, targets, sections, start);
    const Outcome actual = Polynomial(ticks, targets, sections, start);
    ASSERT_EQ(actual.best, expected.best) << "round " << round;
    // Equal scores are not enough: the chosen division must match too, which tests the tie rule.
    ASSERT_EQ(actual.mains, expected.mains) << "round " << round;
  }
}

TEST(MainSectionPartition, KeepsEveryTypeInSectionZeroWhenNoDivisionBeatsTheTotal) {
  // The calmer type of 1 tick and the other of 1000 against targets of 667 and 333: the only
  // division deviates by 1333, more than the total of 1001.
  const std::vector<std::int64_t> ticks = {1, 1000};
  const std::vector<std::int64_t> targets = {667, 333};
  const Outcome outcome = Polynomial(ticks, targets, 2, 1001);
  EXPECT_EQ(outcome.best, 1001);
  EXPECT_EQ(outcome.mains, (std::vector<std::int32_t>{0, 0}));
}

TEST(MainSectionPartition, ChoosesTheCloserDivisionOfThreeTypes) {
  const struct {
    std::vector<std::int64_t> ticks;
    std::vector<std::int32_t> mains;
  } cases[] = {
      {{500, 500, 500}, {0, 0, 1}},  // two thirds and one third of 1500
      {{1000, 250, 250}, {0, 1, 1}}, // the calmest alone is closest to 1000
  };
  for (const auto& c : cases) {
    std::int64_t total = 0;
    for (auto t : c.ticks) total += t;
    // Multiplying before dividing keeps the integers exact: 1500 * 2 / 3 = 1000. For the first
    // case {0, 0, 1} then deviates by 0 and {0, 1, 1} by 500 + 500; for the second, {0, 1, 1}
    // deviates by 0 and {0, 0, 1} by 250 + 250.
    const std::vector<std::int64_t> targets = {total * 2 / 3, total / 3};
    EXPECT_EQ(Polynomial(c.ticks, targets, 2, total).mains, c.mains);
  }
}

// With 300 types and 150 sections the divisions are far too many to enumerate, so this checks the
// form of the answer and not its score.
TEST(MainSectionPartition, DividesManyTypesIntoOrderedRuns) {
  std::vector<std::int64_t> ticks(300);
  for (std::size_t i = 0; i < ticks.size(); ++i) ticks[i] = 1000 + static_cast<std::int64_t>(i % 7) * 97;
  std::vector<std::int64_t> targets(150, 1500);
  // With the largest value as the start, any ordinary deviation beats it, so the all-zero starting
  // division cannot survive.
  std::int64_t best = INT64_MAX;
  std::vector<std::int32_t> mains(ticks.size(), 0);
  ASSERT_TRUE(PartitionMainSections(ticks, targets, 150, best, mains));
  EXPECT_EQ(mains.front(), 0);
  // Each of the 150 sections takes at least one type and the last takes the rest, so the final
  // type must be in section 149.
  EXPECT_EQ(mains.back(), 149);
  for (std::size_t i = 1; i < mains.size(); ++i) EXPECT_LE(mains[i - 1], mains[i]);
}

} // namespace
} // namespace analysis
