// The key finder, the key and scale stage, and the cadence tables.

#include "analysis/internal/CadenceLevels.h"
#include "analysis/internal/KeyFinder.h"
#include "analysis/tests/MelodyFixture.h"

#include <gtest/gtest.h>

namespace analysis::testing {
namespace {

// Builds a profile from pairs of pitch class (0 to 11) and share. Classes that are not listed keep
// the share 0, and a class listed twice keeps the last one. The shares are per mille, so a full
// profile sums to 1000.
PitchProfile Profile(std::initializer_list<std::pair<std::int32_t, float>> shares) {
  PitchProfile profile{};
  for (const auto& [pitchClass, share] : shares) profile[pitchClass] = share;
  return profile;
}

TEST(KeyFinder, EqualTimeOnCEAndGGivesCMajor) {
  const PitchProfile profile = Profile({{0, 1000.0f / 3}, {4, 1000.0f / 3}, {7, 1000.0f / 3}});
  FitTable fits = ScaleFitScores(profile);
  const BestFit best = FindBestFit(fits, kFitThreshold);
  // Ten pairs of scale and key hold all of C, E and G, among them C, F and G major, so each scores
  // the full 1000. The fit alone cannot decide between them.
  EXPECT_EQ(best.count, 10);
  EXPECT_NEAR(best.value, 1000.0f, 0.01f);
  ZeroBelow(fits, best.value);
  // Rescoring separates the tied fits: C major comes to 985, and the loop below checks that no
  // other entry exceeds 953.34.
  RescoreFits(profile, fits);
  EXPECT_NEAR(fits[kNaturalMajor][0], 985.0f, 0.01f);
  for (std::int32_t s = 0; s < kScaleCount; ++s) {
    for (std::int32_t t = 0; t < 12; ++t) {
      if (s != kNaturalMajor || t != 0) {
        EXPECT_LE(fits[s][t], 953.34f) << s << " " << t;
      }
    }
  }
  KeyChoice choice;
  // ChooseKey gets a newly computed table because the steps above have changed `fits`. The first
  // pitch passed is E, which shows that the rescored fit decides here and not the first note.
  ASSERT_TRUE(ChooseKey(profile, ScaleFitScores(profile), kFitThreshold, kE4, choice));
  EXPECT_EQ(choice.key, 0);
  EXPECT_EQ(choice.scale, kNaturalMajor);
}

// The threshold is inclusive: a fit equal to it counts once, and raising the threshold by 1 leaves
// no candidate.
TEST(KeyFinder, AFitExactlyAtTheThresholdKeepsItsOwnKey) {
  FitTable fits{};
  fits[kHarmonicMinor][5] = kFitThreshold;
  const BestFit best = FindBestFit(fits, kFitThreshold);
  EXPECT_EQ(best.count, 1);
  EXPECT_EQ(best.choice.key, 5);
  EXPECT_EQ(best.choice.scale, kHarmonicMinor);
  EXPECT_EQ(FindBestFit(fits, kFitThreshold + 1.0f).count, 0);
}

// The first pitch counts by its class: 69 % 12 = 9 finds the natural minor fit on A, and 55 % 12 =
// 7 the major fit on G. 60 % 12 = 0 has no fit in either row, so the scan decides.
TEST(KeyFinder, TieBreakPrefersTheFirstPitch) {
  FitTable fits{};
  fits[kNaturalMajor][7] = 10.0f;
  fits[kNaturalMinor][9] = 10.0f;
  const struct {
    std::int32_t firstPitch;
    KeyChoice expected;
  } cases[] = {
      {69, {9, kNaturalMinor}}, // A: its class has a non-zero fit
      {55, {7, kNaturalMajor}}, // G
      {60, {7, kNaturalMajor}}, // C has none: the first non-zero fit in scan order
  };
  for (const auto& c : cases) {
    const KeyChoice choice = TieBreakByFirstPitch(fits, c.firstPitch, {});
    EXPECT_EQ(choice.key, c.expected.key) << c.firstPitch;
    EXPECT_EQ(choice.scale, c.expected.scale) << c.firstPitch;
  }
  // With no non-zero fit at all, the choice passed as the last argument comes back unchanged.
  const KeyChoice fallback = TieBreakByFirstPitch(FitTable{}, 60, {3, kMelodicMinor});
  EXPECT_EQ(fallback.key, 3);
  EXPECT_EQ(fallback.scale, kMelodicMinor);
}

TEST(KeyFinder, NoSoundingNoteGivesAZeroProfile) {
  const Melody melody = Melody().Note(kC4, 480);
  const KadraInput input = melody.Input();
  KadraWork work;
  KadraStatus status{};
  ASSERT_EQ(RunStages(input, work, status, Stage::Melody), 1);
  // The span {0, 0} holds no records, so the total time is 0. Shares divided by it would be NaN,
  // which would fail the equality checks below.
  const PitchProfile profile = PitchClassHistogram(work, {0, 0});
  for (float share : profile) EXPECT_EQ(share, 0.0f);
  // The choice starts with other values, so the checks below prove that a failed DecideKey
  // overwrites it with C natural major.
  KeyChoice choice{5, 2};
  EXPECT_FALSE(DecideKey(work, {0, 0}, choice));
  EXPECT_EQ(choice.key, 0);
  EXPECT_EQ(choice.scale, kNaturalMajor);
}

// Four measures of quarters heavy on F and B, then three measures of rest and the same tune a
// fourth higher: the whole melody fits no scale to 900 per mille.
Melody TransposedRepeat(std::int32_t up) {
  // Five of the 16 notes are B, which a fourth higher become B flat. C major lacks the copy's B
  // flat and F major lacks the tune's B, which keeps the joined melody from fitting either one
  // well.
  const std::int32_t tune[] = {60, 65, 71, 67, 65, 71, 60, 65, 71, 67, 65, 71, 60, 65, 71, 64};
  Melody melody;
  for (std::int32_t pitch : tune) melody.Note(pitch, kTicksPerBeat);
  melody.Rest(3 * kMeasure);
  for (std::int32_t pitch : tune) melody.Note(pitch + up, kTicksPerBeat);
  return melody;
}

TEST(KeyScaleStage, ATransposedRepeatLiesItsIntervalAboveItsGroup) {
  const Melody melody = TransposedRepeat(5);
  const KadraInput input = melody.Input();
  KadraWork work;
  KadraStatus status{};
  ASSERT_EQ(RunStages(input, work, status, Stage::KeyScale), 1);
  KeyChoice whole;
  // Checks the premise of the test. A melody that fits one key as a whole gives its regions no
  // shift, as the next test shows, and the shift of 5 below would not appear.
  ASSERT_FALSE(DecideKey(work, {0, work.notes.Count()}, whole)) << "the melody must stay below 900";
  ASSERT_EQ(work.keyRegions.Count(), 2);
  const KadraKeyRegion& first = work.keyRegions[0];
  const KadraKeyRegion& second = work.keyRegions[1];
  EXPECT_EQ(first.group, second.group);
  EXPECT_EQ(first.key, 0);
  EXPECT_EQ(first.scale, kNaturalMajor);
  EXPECT_EQ(first.shift, 0);
  // The shift is counted from the key of the group: key 0 plus shift 5 gives the absolute key 5,
  // which is also written to the phrases of the region.
  EXPECT_EQ(second.shift, 5);
  EXPECT_EQ(second.absoluteKey, 5);
  EXPECT_EQ(work.phrases[second.phraseSpan.start].key, 5);
  EXPECT_EQ(work.phrases[second.phraseSpan.start].scale, kNaturalMajor);
}

TEST(KeyScaleStage, AMelodyThatFitsAsAWholeKeepsOneKeyAndNoShift) {
  // The tune has no F, so with its copy a fifth higher the whole melody is in G major.
  const std::int32_t tune[] = {60, 64, 67, 64, 60, 64, 67, 72, 71, 67, 64, 62, 60, 62, 64, 60};
  Melody melody;
  for (std::int32_t pitch : tune) melody.Note(pitch, kTicksPerBeat);
  melody.Rest(3 * kMeasure);
  // Up a fifth, the tune's C, D, E, G and B become G, A, B, D and F sharp. Together they are
  // exactly the seven tones of G major.
  for (std::int32_t pitch : tune) melody.Note(pitch + 7, kTicksPerBeat);
  const KadraInput input = melody.Input();
  KadraWork work;
  KadraStatus status{};
  ASSERT_EQ(RunStages(input, work, status, Stage::KeyScale), 1);
  ASSERT_EQ(work.keyRegions.Count(), 2);
  for (const KadraKeyRegion& region : work.keyRegions) {
    // The copy lies 7 semitones higher, yet its shift is 0: a key that fits the whole melody takes
    // precedence over the interval between the regions.
    EXPECT_EQ(region.shift, 0);
    EXPECT_EQ(region.key, 7);
    EXPECT_EQ(region.absoluteKey, 7);
    EXPECT_EQ(region.scale, kNaturalMajor);
  }
}

TEST(CadenceLevels, TablesFollowTheScaleAndTheDirection) {
  CadenceTables major;
  BuildCadenceTables(kNaturalMajor, major);
  CadenceTables melodic;
  BuildCadenceTables(kMelodicMinor, melodic);
  const struct {
    const char* what;
    // The cases hold references, so both tables must be built before this array and outlive it.
    const CadenceTables& tables;
    std::int32_t tonic;
    std::int32_t p;
    std::int32_t f;
    std::int32_t level;
  } cases[] = {
      {"fifth rising to the tonic: 0.95 in single precision", major, 0, 55, 60, 94},
      {"tonic repeated", major, 0, 60, 60, 100},
      {"a repeated second uses the falling table", major, 0, 62, 62, 68},
      {"a second rising to itself an octave up uses the rising table", major, 0, 50, 62, 61},
      {"a tone outside the scale scores 0", major, 0, 61, 60, 0},
      {"a rest scores 0", major, 0, KADRA_REST_PITCH, 60, 0},
      {"a rest as final scores 0", major, 0, 60, KADRA_REST_PITCH, 0},
      {"melodic minor holds the minor sixth (0.7 in single precision)", melodic, 0, 68, 60, 69},
      {"in G, D rising to G", major, 7, 62, 67, 94},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Pitches are taken relative to the tonic: 62 to 67 in G and 55 to 60 in C are both fifth to
    // tonic and score 94. The direction comes from the actual pitches, so 62 to 62 and 50 to 62,
    // both second to second, score 68 and 61. As floats, 0.95 and 0.7 lie just below those values,
    // so cutting to whole levels gives 94 and 69.
    EXPECT_EQ(CadenceLevel(c.tables, c.tonic, c.p, c.f), c.level);
  }
}

TEST(CadenceLevels, FirstPhrasesHaveNoCadenceAndZeroStrengthsGiveZeroWeights) {
  Melody melody = EightBarChorus();
  // A note absorbs at most two measures of silence, so a gap of six makes the second playing a
  // chorus of its own.
  melody.Rest(6 * kMeasure).Then(EightBarChorus());
  const KadraInput input = melody.Input();
  KadraWork work;
  KadraStatus status{};
  ASSERT_EQ(RunStages(input, work, status, Stage::KeyScale), 1);
  for (const KadraPhrase& phrase : work.phrases) {
    EXPECT_EQ(phrase.cadence, 0.0f);
    EXPECT_EQ(phrase.strength, 0.0f);
    // All strengths are 0 here. A weight taken as a share of the largest would be 0 / 0, and NaN
    // would fail this check.
    EXPECT_EQ(phrase.weight, 0.0f);
  }
}

TEST(CadenceLevels, CadencesAreRescaledToTheStrongestBoundary) {
  // G, C, C sharp and E fit F harmonic minor. The boundary after the close G-C (second to
  // fifth, falling: 0.88 x 0.95 x 0.95, level 79) beats the one after G-C sharp (second to
  // minor sixth: 0.88 x 0.7 x 0.7, level 43), which gets 100 x 43 / 79.
  Melody melody;
  melody.Notes({67, 67, 67, 67}, kTicksPerBeat).Note(60, 3 * kTicksPerBeat);
  melody.Notes({67, 67, 67, 67}, kTicksPerBeat).Note(61, 3 * kTicksPerBeat);
  // No phrase follows this one, so its close from E to C marks no boundary and takes no part in
  // the rescaling.
  melody.Notes({64, 64, 64, 64}, kTicksPerBeat).Note(60, 3 * kTicksPerBeat);
  const KadraInput input = melody.Input();
  KadraWork work;
  KadraStatus status{};
  ASSERT_EQ(RunStages(input, work, status, Stage::KeyScale), 1);
  ASSERT_EQ(work.phrases.Count(), 3);
  // A phrase carries the cadence of the close before it: the first has none, the second has the
  // G-C close and the third the G-C sharp close.
  EXPECT_EQ(work.phrases[0].cadence, 0.0f);
  EXPECT_FLOAT_EQ(work.phrases[1].cadence, 100.0f);
  // The expression runs from left to right in float and gives about 54.43. Grouped as 43 / 79 it
  // would be an integer division with the result 0.
  EXPECT_NEAR(work.phrases[2].cadence, 100.0f * 43 / 79, 0.01f);
  // Key 5 is F, which makes G the second (2), C the fifth (7) and C sharp the minor sixth (8) that
  // the levels are based on.
  EXPECT_EQ(work.phrases[1].key, 5);
  EXPECT_EQ(work.phrases[1].scale, kHarmonicMinor);
  EXPECT_FLOAT_EQ(work.phrases[1].strength, 100.0f);
  EXPECT_FLOAT_EQ(work.phrases[1].weight, 100.0f);
}

} // namespace
} // namespace analysis::testing
