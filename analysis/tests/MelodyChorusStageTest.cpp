// Quantisation of the melody and its division into choruses.

#include "analysis/internal/StatusTexts.h"
#include "analysis/tests/MelodyFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace analysis::testing {
namespace {

constexpr std::int32_t kD4 = 62;
constexpr std::int32_t R = KADRA_REST_PITCH;

// The part of a note record that the stages reshape, in ticks. The defaulted comparison lets whole
// vectors be compared at once.
struct Record {
  std::int32_t start;
  std::int32_t length;
  std::int32_t pitch;
  bool operator==(const Record&) const = default;
};

std::vector<Record> Records(const KadraWork& work) {
  std::vector<Record> records;
  for (const KadraNote& note : work.notes) records.push_back({note.start, note.length, note.pitch});
  return records;
}

// Spells out the records for the failure message, since the test framework has no printer for
// Record.
std::string Describe(const std::vector<Record>& records) {
  std::string text;
  for (const Record& r : records) {
    text += "{" + std::to_string(r.start) + "," + std::to_string(r.length) + "," +
            std::to_string(r.pitch) + "} ";
  }
  return text;
}

// The boundaries between notes are snapped, not the lengths, so neighbours stay joined. In the
// third case the boundary at 15 moves to 30, which ends the first note and starts the second; the
// second then runs to the end of the measure, 1920 - 30 = 1890.
TEST(MelodyStage, QuantisesAndJoinsRests) {
  const struct {
    const char* what;
    Melody melody;
    std::vector<Record> records;
    std::int32_t measureCount;
  } cases[] = {
      {"two rests join; the last note fills the measure",
       Melody().Note(kC4, 240).Rest(240).Rest(240).Note(kD4, 240),
       {{0, 240, kC4}, {240, 480, R}, {720, 1200, kD4}}, 1},
      // gridTicks 30: 105 and 115 both snap to 120, so the 10-tick note vanishes.
      {"a note that snaps to nothing is removed",
       Melody().Note(kC4, 105).Note(kD4, 10).Note(kE4, 125),
       {{0, 120, kC4}, {120, 1800, kE4}}, 1},
      {"half a cell snaps up", Melody().Note(kC4, 15).Note(kD4, 45), {{0, 30, kC4}, {30, 1890, kD4}}, 1},
      {"leading rests stay one rest", Melody().Rest(100).Rest(380).Note(kC4, 480),
       {{0, 480, R}, {480, 1440, kC4}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const KadraInput input = c.melody.Input();
    KadraWork work;
    KadraStatus status{};
    ASSERT_EQ(RunStages(input, work, status, Stage::Melody), 1);
    EXPECT_EQ(work.gridTicks, 30);
    EXPECT_EQ(work.measureTicks, kMeasure);
    EXPECT_EQ(work.measureCount, c.measureCount);
    EXPECT_EQ(Records(work), c.records) << Describe(Records(work));
  }
}

TEST(MelodyStage, MeasureCountRoundsUpAndTheLastRecordReachesIt) {
  Melody melody;
  melody.ticksPerBeat = 960;
  melody.Note(kC4, 3000).Note(kD4, 841);
  // A measure of four beats has 3840 ticks here, so a single tick more calls for a second measure,
  // and the last record is extended to 2 * 3840 = 7680.
  melody.sectionTicks = 3841;
  const KadraInput input = melody.Input();
  KadraWork work;
  KadraStatus status{};
  ASSERT_EQ(RunStages(input, work, status, Stage::Melody), 1);
  EXPECT_EQ(work.measureCount, 2);
  const KadraNote& last = work.notes[work.notes.Count() - 1];
  EXPECT_EQ(last.start + last.length, 7680);
}

TEST(MelodyStage, AMelodyPastTheStretchGetsTheMeasuresItNeeds) {
  Melody melody = Melody().Note(kC4, kMeasure).Note(kD4, kMeasure).Note(kE4, 480);
  // The stretch is given as one measure, but the notes run to 1920 + 1920 + 480 = 4320 ticks. That
  // needs three measures, and the last note grows from 480 to 1920 to fill the third.
  melody.sectionTicks = kMeasure;
  const KadraInput input = melody.Input();
  KadraWork work;
  KadraStatus status{};
  ASSERT_EQ(RunStages(input, work, status, Stage::Melody), 1);
  EXPECT_EQ(work.measureCount, 3);
  EXPECT_EQ(Records(work), (std::vector<Record>{{0, kMeasure, kC4}, {kMeasure, kMeasure, kD4},
                                                {2 * kMeasure, kMeasure, kE4}}));
}

TEST(MelodyStage, RefusesAMelodyWhoseNotesAllVanish) {
  // The note and the rest after it both snap to tick 120.
  const Melody melody = Melody().Rest(105).Note(kC4, 10).Rest(100);
  const KadraInput input = melody.Input();
  KadraWork work;
  KadraStatus status{};
  // The input does contain a sounding note, so counting notes beforehand would not reveal this. It
  // shows only after snapping, and the stage then returns 0 with its own text.
  EXPECT_EQ(RunStages(input, work, status, Stage::Melody), 0);
  EXPECT_STREQ(status.title, kTitleInputError);
  EXPECT_STREQ(status.text, kTextNoValidNotes);
}

TEST(MelodyStage, MarksAndSourcesPassThrough) {
  const Melody melody = Melody().Rest(480).Note(kC4, 480, 1).Note(kD4, 480, 7);
  const KadraInput input = melody.Input();
  KadraWork work;
  KadraStatus status{};
  ASSERT_EQ(RunStages(input, work, status, Stage::Melody), 1);
  // A rest record has no source, although it came from input position 0. The positions still count
  // it, so the C reports source 1.
  EXPECT_EQ(work.notes[0].source, -1);
  EXPECT_EQ(work.notes[1].source, 1);
  EXPECT_EQ(work.notes[1].mark, 1);
  EXPECT_EQ(work.notes[2].mark, 7);
}

TEST(ChorusStage, NotesAbsorbSilenceUpToTwoMeasures) {
  const struct {
    const char* what;
    Melody melody;
    std::vector<Record> records;
    // Start and length count note records, not ticks: {2, 1} is the single record at index 2.
    std::vector<KadraSpan> choruses;
  } cases[] = {
      {"exactly two measures stay one note",
       Melody().Note(kC4, 960).Rest(2880).Note(kD4, 480),
       {{0, 3840, kC4}, {3840, 1920, kD4}}, {{0, 2}}},
      {"the excess becomes a rest and begins a new chorus",
       Melody().Note(kC4, 960).Rest(2910).Note(kD4, 480),
       {{0, 3840, kC4}, {3840, 30, R}, {3870, 1890, kD4}}, {{0, 1}, {2, 1}}},
      {"continuous melody is one chorus", Melody().Notes({kC4, kD4, kE4, kG4}, 480),
       {{0, 480, kC4}, {480, 480, kD4}, {960, 480, kE4}, {1440, 480, kG4}}, {{0, 4}}},
      {"a leading rest stays record 0", Melody().Rest(480).Notes({kC4, kD4}, 480),
       {{0, 480, R}, {480, 480, kC4}, {960, 960, kD4}}, {{1, 2}}},
      {"mark 1 begins a chorus inside the melody",
       Melody().Note(kC4, 480).Note(kD4, 480).Note(kE4, 480, 1).Note(kG4, 480),
       {{0, 480, kC4}, {480, 480, kD4}, {960, 480, kE4}, {1440, 480, kG4}}, {{0, 2}, {2, 2}}},
      {"a note longer than two measures is cut",
       Melody().Note(kC4, 4320).Note(kD4, 480),
       {{0, 3840, kC4}, {3840, 480, R}, {4320, 1440, kD4}}, {{0, 1}, {2, 1}}},
      {"a leading rest marked 1 begins no chorus of its own",
       Melody().Note(R, 480, 1).Notes({kC4, kD4}, 480),
       {{0, 480, R}, {480, 480, kC4}, {960, 960, kD4}}, {{1, 2}}},
  };
  // A note absorbs following silence until it is 3840 ticks long: 960 + 2880 fits exactly, while
  // 960 + 2910 leaves a rest of 30. That rest is record 1 and lies in neither chorus, hence {0, 1}
  // and {2, 1}. The note of 4320 ticks is cut the same way, and its last 480 become a rest so that
  // the next note still starts at 4320.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const KadraInput input = c.melody.Input();
    KadraWork work;
    KadraStatus status{};
    ASSERT_EQ(RunStages(input, work, status, Stage::Chorus), 1);
    EXPECT_EQ(Records(work), c.records) << Describe(Records(work));
    // This must stop the test on a mismatch, because the loop below indexes the choruses by the
    // expected count.
    ASSERT_EQ(work.choruses.Count(), static_cast<std::int32_t>(c.choruses.size()));
    for (std::size_t i = 0; i < c.choruses.size(); ++i) {
      EXPECT_EQ(work.choruses[i].noteSpan.start, c.choruses[i].start) << i;
      EXPECT_EQ(work.choruses[i].noteSpan.length, c.choruses[i].length) << i;
      // The first record of a chorus carries the start flag. With a leading rest that is record 1,
      // even when the rest itself is marked 1.
      EXPECT_EQ(work.notes[c.choruses[i].start].chorusStart, 1) << i;
    }
  }
}

} // namespace
} // namespace analysis::testing
