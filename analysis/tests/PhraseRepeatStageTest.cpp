// Phrases of the choruses and the repeats grouped from them.

#include "analysis/tests/MelodyFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace analysis::testing {
namespace {

constexpr std::int32_t kQ = kTicksPerBeat; // a quarter note

// Notes of one pitch with the given lengths.
Melody Lengths(std::initializer_list<std::int32_t> lengths) {
  Melody melody;
  for (std::int32_t length : lengths) melody.Note(kC4, length);
  return melody;
}

std::vector<std::int32_t> PhraseStarts(const KadraWork& work) {
  std::vector<std::int32_t> starts;
  for (const KadraPhrase& phrase : work.phrases) starts.push_back(phrase.noteSpan.start);
  return starts;
}

TEST(PhraseStage, CutsAfterLongNotes) {
  const struct {
    const char* what;
    Melody melody;
    std::vector<std::int32_t> starts;
    std::vector<float> strengths;
  } cases[] = {
      {"equal notes over many measures stay one phrase",
       Lengths({kQ, kQ, kQ, kQ, kQ, kQ, kQ, kQ, kQ, kQ, kQ, kQ, kQ, kQ, kQ, kQ, kQ, kQ}), {0}, {0.0f}},
      {"three times the anchor cuts after it", Lengths({kQ, 3 * kQ, kQ, kQ, kQ}), {0, 2}, {0.0f, 3.0f}},
      // The half note only cuts once the factor has dropped below 2 over the long first phrase.
      {"a cut after the factor dropped", Lengths({kQ, kQ, kQ, kQ, 2 * kQ, kQ, kQ, kQ, 3 * kQ, kQ, kQ}),
       {0, 5, 9}, {0.0f, 2.0f, 3.0f}},
      // 600 is below three times the mean but at least 2.2 times the notes after it.
      {"the backward pass adds a cut",
       Lengths({kQ / 2, kQ / 2, kQ / 2, kQ / 2, 600, kQ / 2, kQ / 2, kQ / 2, 3 * kQ, kQ / 2, kQ / 2}),
       {0, 5, 9}, {0.0f, 2.5f, 6.0f}},
      {"the last note of a chorus is never compared", Lengths({kQ, kQ, kQ, 8 * kQ}), {0}, {0.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const KadraInput input = c.melody.Input();
    KadraWork work;
    KadraStatus status{};
    ASSERT_EQ(RunStages(input, work, status, Stage::Phrase), 1);
    EXPECT_EQ(PhraseStarts(work), c.starts);
    ASSERT_EQ(work.phrases.Count(), static_cast<std::int32_t>(c.strengths.size()));
    for (std::size_t i = 0; i < c.strengths.size(); ++i) {
      EXPECT_FLOAT_EQ(work.phrases[static_cast<std::int32_t>(i)].strength, c.strengths[i]) << i;
    }
  }
}

TEST(PhraseStage, ASingleNotePhraseFoldsIntoThePhraseBefore) {
  // The cut after the long third note would leave the chorus's fourth note alone before the
  // next chorus (forced by mark 1): it joins the phrase before it.
  Melody melody = Lengths({kQ, kQ, 3 * kQ, kQ});
  melody.Note(kE4, kQ, 1).Notes({kG4, kE4}, kQ);
  const KadraInput input = melody.Input();
  KadraWork work;
  KadraStatus status{};
  ASSERT_EQ(RunStages(input, work, status, Stage::Phrase), 1);
  EXPECT_EQ(PhraseStarts(work), (std::vector<std::int32_t>{0, 4}));
  EXPECT_EQ(work.choruses[0].phraseSpan.length, 1);
}

TEST(PhraseStage, FixesTheBoundaryOfEveryChorus) {
  // Phrase 1 starts 5 quarters after phrase 0 and is blocked; phrase 2 starts 14 quarters after
  // it and lasts more than three measures before chorus 2, so it stays free.
  Melody melody = Lengths({kQ, kQ, 3 * kQ, kQ, kQ, kQ, kQ, kQ, kQ, 3 * kQ, kQ, kQ, kQ, kQ, kQ, kQ, kQ, kQ});
  melody.Rest(4 * kMeasure).Then(Lengths({kQ, kQ, kQ, kQ}));
  const KadraInput input = melody.Input();
  KadraWork work;
  KadraStatus status{};
  ASSERT_EQ(RunStages(input, work, status, Stage::Phrase), 1);
  ASSERT_EQ(work.phrases.Count(), 4);
  const std::int32_t marks[] = {kBoundaryPlaced, kBoundaryBlocked, kBoundaryFree, kBoundaryPlaced};
  for (std::int32_t p = 0; p < 4; ++p) EXPECT_EQ(work.phrases[p].boundaryMark, marks[p]) << p;
  EXPECT_EQ(work.phrases[3].strength, 0.0f);
}

// Four measures of material: 13 quarters and a dotted half, so that a phrase ends there.
Melody FourMeasures(std::initializer_list<std::int32_t> thirteen) {
  Melody melody;
  melody.Notes(thirteen, kQ);
  melody.Note(kC4, 3 * kQ);
  return melody;
}

const std::initializer_list<std::int32_t> kRising = {60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77, 79, 81};
const std::initializer_list<std::int32_t> kZigzag = {60, 67, 62, 69, 64, 71, 65, 72, 67, 74, 69, 76, 71};

std::vector<std::pair<std::int32_t, std::int32_t>> Repeats(const KadraWork& work) {
  std::vector<std::pair<std::int32_t, std::int32_t>> repeats;
  for (const KadraRepeat& r : work.repeats) repeats.push_back({r.phraseSpan.start, r.group});
  return repeats;
}

TEST(RepeatStage, GroupsRepeatsByTheirMaterial) {
  const struct {
    const char* what;
    Melody melody;
    std::vector<std::pair<std::int32_t, std::int32_t>> repeats; // first phrase, group
    std::int32_t groupCount;
  } cases[] = {
      {"material that never recurs is one repeat",
       Melody().Then(FourMeasures(kRising)).Then(FourMeasures(kZigzag)), {{0, 0}}, 1},
      {"material that recurs inside a chorus splits it",
       Melody().Then(FourMeasures(kRising)).Then(FourMeasures(kRising)), {{0, 0}, {1, 0}}, 1},
      {"two similar choruses share a group",
       Melody().Then(FourMeasures(kZigzag)).Rest(3 * kMeasure).Then(FourMeasures(kZigzag)),
       {{0, 0}, {1, 0}}, 1},
      {"different choruses get their own groups",
       Melody().Then(FourMeasures(kZigzag)).Rest(3 * kMeasure).Then(FourMeasures(kRising)),
       {{0, 0}, {1, 1}}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const KadraInput input = c.melody.Input();
    KadraWork work;
    KadraStatus status{};
    ASSERT_EQ(RunStages(input, work, status, Stage::Repeat), 1);
    EXPECT_EQ(Repeats(work), c.repeats);
    EXPECT_EQ(work.groupCount, c.groupCount);
  }
}

// One part of a chorus: `quarters` quarter notes closed by a long note of `closing` ticks,
// which makes the next phrase's strength closing / kQ.
struct Part {
  std::int32_t quarters;
  std::int32_t closing;
};

// Three parts in one chorus: a rising part, then the same zigzag part twice.
Melody ThreeParts(Part first, Part second, Part third) {
  Melody melody;
  const std::int32_t rising[] = {60, 62, 64, 65, 67, 69, 71, 72};
  const std::int32_t zigzag[] = {60, 67, 62, 69, 64, 71, 65, 72};
  const std::int32_t* tunes[] = {rising, zigzag, zigzag};
  const Part parts[] = {first, second, third};
  for (int part = 0; part < 3; ++part) {
    for (std::int32_t i = 0; i < parts[part].quarters; ++i) melody.Note(tunes[part][i % 8], kQ);
    melody.Note(59, parts[part].closing);
  }
  return melody;
}

TEST(RepeatStage, SplitsThreeLongPartsWhoseLastTwoMatch) {
  const struct {
    const char* what;
    Melody melody;
    bool split;
  } cases[] = {
      {"parts of 6 measures with a strength of 4 split",
       ThreeParts({20, 4 * kQ}, {21, 3 * kQ}, {21, 3 * kQ}), true},
      {"strengths of exactly 3 do not split",
       ThreeParts({21, 3 * kQ}, {21, 3 * kQ}, {21, 3 * kQ}), false},
      {"a first part of exactly 5.5 measures does not split",
       ThreeParts({18, 4 * kQ}, {20, 4 * kQ}, {20, 4 * kQ}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const KadraInput input = c.melody.Input();
    KadraWork work;
    KadraStatus status{};
    ASSERT_EQ(RunStages(input, work, status, Stage::Repeat), 1);
    ASSERT_EQ(work.phrases.Count(), 3);
    if (c.split) {
      EXPECT_EQ(Repeats(work), (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 0}, {1, 1}, {2, 1}}));
      EXPECT_EQ(work.groupCount, 2);
    } else {
      EXPECT_EQ(Repeats(work), (std::vector<std::pair<std::int32_t, std::int32_t>>{{0, 0}}));
    }
  }
}

} // namespace
} // namespace analysis::testing
