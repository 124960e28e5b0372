// Melody reading and the score: quantising, boxes and rests, ties at bar lines, the measure
// queries and the beat-range query, key signatures and tempos, through a real song.
#include "plugins/arranger/analysis/CAaBlockAnalyzer.h"
#include "plugins/arranger/tests/ArrangerSong.h"

#include <gtest/gtest.h>

using namespace arranger;
using arrangertest::ArrangerSong;

namespace {

// Notes are put into a song block, read by the analyser into events and then turned into a score
// of notes and rests that the tests query. Reading has to come before MakeScore, which works on
// the events already gathered. A few tests go round the song and fill the score or the event list
// by hand. At 960 ticks to a quarter, a 4/4 bar is 3840 ticks.
constexpr std::int64_t kScoreBar = 3840;

/// Reads the melody block into a new analyser and makes the score.
std::unique_ptr<CAaBlockAnalyzer> Analyse(ArrangerSong& s, DWORD block) {
  auto analyzer = std::make_unique<CAaBlockAnalyzer>(&s.editor);
  // An expectation and not an assertion, since a fatal assertion cannot be used in a function that
  // returns a value. After a failed read the score is still made and returned.
  EXPECT_TRUE(analyzer->ReadBlock(s.melodyTrack, block, true));
  analyzer->MakeScore();
  return analyzer;
}

} // namespace

// The grid is 120 ticks, a thirty-second note. A start rounds to the nearest cell, with halves
// going up: 59 goes to 0 and 60 to 120. Lengths of 350 and 370 both round to 360, but 370 lies
// above that value and is lifted one more cell to 480, while 250 rounds down to 240 and stays
// there.
TEST(CAaBlockAnalyzer, QuantisesStartsAndLengthsAndDropsShortOrSilentNotes) {
  struct Case {
    std::int64_t time, length;
    int velocity;
    bool kept;
    // Relative to the block start, and not read for a case that is dropped.
    std::int64_t quantisedTime, quantisedLength;
  } cases[] = {
      {59, 480, 100, true, 0, 480},      // below half a cell: back to the cell start
      {60, 480, 100, true, 120, 480},    // half a cell: on to the next
      {0, 60, 100, true, 0, 120},        // the shortest kept note
      {0, 59, 100, false, 0, 0},         // too short
      {0, 480, 0, false, 0, 0},          // silent
      {0, 350, 100, true, 0, 360},       // rounded up
      {0, 370, 100, true, 0, 480},       // rounded down to 360, one step short of 480
      {0, 250, 100, true, 0, 240},       // rounded down
  };
  for (const Case& c : cases) {
    // Start and length are packed into one number to tell the cases apart: 59 and 480 show as
    // 590480.
    SCOPED_TRACE(c.time * 10000 + c.length);
    // A song for each case keeps the list at one event at most.
    ArrangerSong s;
    // The block starts at measure 2, so the checks also show that event times count from the
    // song's start: a note at 60 in the block ends up at 3840 + 120 = 3960.
    const DWORD block = s.AddBlock(kScoreBar, 2 * kScoreBar);
    s.AddNote(block, c.time, 60, static_cast<std::int32_t>(c.length), c.velocity);
    CAaBlockAnalyzer analyzer(&s.editor);
    ASSERT_TRUE(analyzer.ReadBlock(s.melodyTrack, block, true));
    ASSERT_EQ(analyzer.GetEventPtrList().size(), c.kept ? 1u : 0u);
    // A dropped note leaves the list empty, and front() must not be called on it.
    if (!c.kept) continue;
    analyzer.MakeScore();
    const CAaEvent& e = *analyzer.GetEventPtrList().front();
    EXPECT_EQ(e.time, kScoreBar + c.quantisedTime);
    EXPECT_EQ(e.length, c.quantisedLength);
    EXPECT_EQ(e.measure, 2u);
  }
}

TEST(CAaBlockAnalyzer, BoxesCoverTheMelodyAndNotesSplitAtBarLines) {
  ArrangerSong s;
  const DWORD block = s.AddBlock(0, 4 * kScoreBar);
  s.AddNote(block, kScoreBar, 60, 960);                // measure 2 beat 1, a quarter
  s.AddNote(block, kScoreBar, 62, 960);                // starts together: only this one stays
  // Runs from tick 6720 to 8640 across the bar line at 7680, so it becomes two tied quarters, one
  // in each measure.
  s.AddNote(block, kScoreBar + 2880, 64, 1920);        // beat 4 of 2 to beat 2 of 3
  s.AddNote(block, 2 * kScoreBar + 1920, 65, 1920);    // beat 3 to the bar line of 4
  auto analyzer = Analyse(s, block);
  const CAaScore& score = *analyzer->GetScorePtr();
  EXPECT_EQ(score.GetFirstMeasure(), 2u);
  EXPECT_EQ(score.GetLastMeasure(), 3u) << "an end on the bar line counts to the measure before";
  struct Expected {
    // The score as it should read, in time order and without gaps; pitch 255 marks a rest.
    int pitch, tie;
    std::int64_t start, end;
    std::uint32_t n, d;
  } expected[] = {
      {62, kTieWhole, kScoreBar, kScoreBar + 960, 1, 4},
      {255, kTieWhole, kScoreBar + 960, kScoreBar + 2880, 1, 2},  // the gap is a rest
      {64, kTieFirst, kScoreBar + 2880, 2 * kScoreBar, 1, 4},
      {64, kTieLast, 2 * kScoreBar, 2 * kScoreBar + 960, 1, 4},
      {255, kTieWhole, 2 * kScoreBar + 960, 2 * kScoreBar + 1920, 1, 4},
      {65, kTieWhole, 2 * kScoreBar + 1920, 3 * kScoreBar, 1, 2},
  };
  // Fatal on a mismatch, because the loop indexes the score by the length of the expected table.
  ASSERT_EQ(score.Notes().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const CAaNote& n = *score.Notes()[i];
    EXPECT_EQ(n.GetPitch(), expected[i].pitch);
    EXPECT_EQ(n.tieMark, expected[i].tie);
    EXPECT_EQ(n.m_startTick, expected[i].start);
    EXPECT_EQ(n.m_endTick, expected[i].end);
    EXPECT_TRUE(n.duration.EqualND(expected[i].n, expected[i].d));
  }
  EXPECT_EQ(score.Notes()[1]->GetPitchClass(), kRestPitchClass);
  EXPECT_FALSE(score.Notes()[1]->IsNote());
  // The position is the index of the measure's first entry in the note list: measure 2 holds
  // entries 0 to 2, so measure 3 begins at 3.
  EXPECT_EQ(score.GetMeasurePosition(2), 0);
  EXPECT_EQ(score.GetMeasurePosition(3), 3);
  EXPECT_EQ(score.GetMeasureStart(3), 2 * kScoreBar);
  // Beats count from 1, so beat 3 lies two quarters after the measure start: 7680 + 1920 = 9600.
  EXPECT_EQ(score.GetBeatTick(3, 3), 2 * kScoreBar + 1920);
}

TEST(CAaScore, RangeQueriesCopyAndCutAtBeats) {
  ArrangerSong s;
  const DWORD block = s.AddBlock(0, 4 * kScoreBar);
  s.AddNote(block, 0, 60, 3840);          // a whole note in measure 1
  s.AddNote(block, kScoreBar, 62, 1920);       // two halves in measure 2
  s.AddNote(block, kScoreBar + 1920, 64, 1920);
  s.AddNote(block, 2 * kScoreBar, 65, 3840);
  auto analyzer = Analyse(s, block);
  const CAaScore& score = *analyzer->GetScorePtr();

  // A range is measure, beat and offset for the start, then the same for an exclusive end, so up
  // to 3, 1, 0 means all of measure 2.
  NoteList measure2 = score.GetNotesInRange(2, 1, 0, 3, 1, 0);
  ASSERT_EQ(measure2.size(), 2u);
  EXPECT_EQ(measure2[0]->GetPitch(), 62);
  EXPECT_EQ(measure2[1]->tieMark, kTieWhole) << "notes never cross a bar line, nothing is cut";

  // The whole note loses its first beat: it now starts at tick 960, lasts 3/4 and is marked as a
  // middle piece, although it still runs to its own end.
  NoteList fromBeat2 = score.GetNotesInRange(1, 2, 0, 2, 1, 0);
  ASSERT_EQ(fromBeat2.size(), 1u);
  EXPECT_TRUE(fromBeat2[0]->duration.EqualND(3, 4));
  EXPECT_EQ(fromBeat2[0]->tieMark, kTieMiddle);
  EXPECT_EQ(fromBeat2[0]->m_startTick, 960);

  // The end at beat 4 is exclusive. The first half note keeps only its second beat, 4800 to 5760,
  // and the second only its first, 5760 to 6720.
  NoteList half = score.GetNotesInRange(2, 2, 0, 2, 4, 0);
  ASSERT_EQ(half.size(), 2u) << "beats 2 and 3 of measure 2";
  EXPECT_EQ(half[0]->m_startTick, kScoreBar + 960);
  EXPECT_EQ(half[1]->m_endTick, kScoreBar + 2880);
  EXPECT_TRUE(half[1]->duration.EqualND(1, 4));

  NoteList pastEnd = score.GetNotesInRange(3, 1, 0, 9, 1, 0);
  ASSERT_EQ(pastEnd.size(), 1u) << "a range past the last measure runs to the last note";
  EXPECT_EQ(pastEnd[0]->GetPitch(), 65);
  // A start after the last measure gives an empty list, unlike an end after it, which is cut back.
  EXPECT_TRUE(score.GetNotesInRange(7, 1, 0, 8, 1, 0).empty());
}

TEST(CAaScore, SingleMeasureLengthComesFromTheMeter) {
  CAaScore score;
  score.SetTicksPerQuarter(960);
  // Three quarters of 960 ticks make 2880. No notes are added, so the length can come only from
  // this meter.
  score.AddMeter(std::make_unique<CAaMeter>(1, 3, 4));
  score.SetMeasureRange(1, 1);
  EXPECT_EQ(score.GetMeasureLength(1), 2880);
  EXPECT_EQ(score.GetMeasureLength(2), 2880) << "the only measure decides";
}

// The largest values are taken out first: 4800 ticks are a whole note of 3840 and a quarter of
// 960. The smallest value is 120 ticks, so 119 gives an empty list.
TEST(CAaNote, NoteValuesOfTicks) {
  const auto values = [](std::int64_t ticks) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    for (const CAaFrac& f : NoteValuesOfTicks(ticks, 960))
      out.emplace_back(f.GetNumerator(), f.GetDenominator());
    return out;
  };
  using V = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
  EXPECT_EQ(values(1440), (V{{3, 8}}));
  EXPECT_EQ(values(4800), (V{{1, 1}, {1, 4}}));
  EXPECT_EQ(values(1000), (V{{1, 4}})) << "40 ticks left over are dropped";
  EXPECT_EQ(values(119), V{});
}

// The arguments are the number of accidentals, whether they are flats, and whether the key is
// minor. Each sharp raises the tonic by 7 semitones modulo 12, so four give 28 mod 12 = 4; each
// flat lowers it by 7, and a minor tonic lies 9 above the major one. More than seven accidentals
// give 0, where the sum for eight would be 8.
TEST(CAaBlockAnalyzer, KeySignatureTonics) {
  EXPECT_EQ(CAaBlockAnalyzer::KeyTonic(3, true, true), 0) << "three flats minor: C minor";
  EXPECT_EQ(CAaBlockAnalyzer::KeyTonic(4, false, false), 4) << "four sharps major: E major";
  EXPECT_EQ(CAaBlockAnalyzer::KeyTonic(1, true, false), 5);
  EXPECT_EQ(CAaBlockAnalyzer::KeyTonic(8, false, false), 0);
}

TEST(CAaBlockAnalyzer, KeySignaturesBecomeTrimmedKeyAreas) {
  ArrangerSong s;
  const DWORD block = s.AddBlock(0, 12 * kScoreBar);
  // Eight full bars make the score span measures 1 to 8.
  for (int m = 0; m < 8; ++m) s.AddNote(block, m * kScoreBar, 60, 3840);
  CAaBlockAnalyzer none(&s.editor);
  EXPECT_TRUE(none.ReadKeySignatures().empty()) << "no key signature, no key area";

  s.AddKeySignature(0, 0, false);
  // 0xFD is -3 as a signed byte; a MIDI key signature counts flats as negative.
  s.AddKeySignature(4 * kScoreBar, 0xFD, true);  // three flats, minor, from measure 5
  auto analyzer = Analyse(s, block);
  KeyAreaList areas = analyzer->ReadKeySignatures();
  ASSERT_EQ(areas.size(), 2u);
  // The end measure is exclusive: the first area ends at 5, where the second begins.
  EXPECT_EQ(areas[0]->endMeasure, 5u);
  EXPECT_EQ(areas[1]->tonic, 0);
  EXPECT_EQ(areas[1]->minor, 1);
  EXPECT_EQ(areas[1]->flatsFlag, 1);
  // Trimming to measures 2 to 8 moves the first start up from 1 and sets the last end to 9, one
  // past the final measure.
  CAaBlockAnalyzer::TrimKeyAreas(areas, 2, 8);
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0]->startMeasure, 2u);
  EXPECT_EQ(areas[1]->endMeasure, 9u);
}

TEST(CAaTempo, CombinesTheThreeBytes) {
  // The bytes join with the highest first: 0x07A120 is 500000 microseconds, and 60000000 / 500000
  // = 120 beats a minute.
  const CAaTempo tempo(1, 1, 0, 0, 0x07, 0xA1, 0x20);
  EXPECT_EQ(tempo.microsecondsPerQuarter, 500000u);
  EXPECT_EQ(tempo.BeatsPerMinute(), 120u);
}

TEST(CAaBlockAnalyzer, EventQueriesOfTheExportedInterface) {
  ArrangerSong s;
  CAaBlockAnalyzer analyzer(&s.editor);
  analyzer.AddNote(0, 60, 960, true);
  analyzer.AddNote(480, 62, 960, true);
  analyzer.AddNote(1920, 64, 960, true);
  // A reference to the analyser's own list, so the note added at the end of the test shows through
  // it. The three events span 0 to 960, 480 to 1440 and 1920 to 2880.
  const auto& e = analyzer.GetEventPtrList();
  EXPECT_TRUE(CAaBlockAnalyzer::CheckEventOnEvent(*e[0], *e[1]));
  EXPECT_TRUE(CAaBlockAnalyzer::CheckRestExist(*e[1], *e[2]));
  EXPECT_FALSE(CAaBlockAnalyzer::CheckSameStartEvent(*e[0], *e[1]));
  // Only the part inside the area counts: 960 to 1440 of the second event. The next call finds no
  // overlap and gets 0.
  EXPECT_EQ(CAaBlockAnalyzer::GetEvtLengthInArea(*e[1], 960, 3840), 480);
  EXPECT_EQ(CAaBlockAnalyzer::GetEvtLengthInArea(*e[2], 0, 960), 0);
  // Gives the index of the first event that ends after the time: the first ends at 960, the second
  // at 1440.
  EXPECT_EQ(analyzer.GetStartPosition(1000), 1u);
  EXPECT_EQ(analyzer.GetStartPosition(9999), 2u) << "none ends later: the last";
  // An exclusive index: events 0 and 1 start before 500, so the answer is 2.
  EXPECT_EQ(analyzer.GetEndPosition(0, 500), 2u);
  // The denominator is stored as a power of two, so 3 means 8 and 0 means 1.
  EXPECT_EQ(CAaBlockAnalyzer::GetDenominator(3), 8u);
  EXPECT_EQ(CAaBlockAnalyzer::GetDenominator(0), 1u);
  // Ending exactly on the bar line is not crossing it; one tick more is.
  EXPECT_FALSE(analyzer.CheckOverMeas(CAaEventBox(2880, 3840)));
  EXPECT_TRUE(analyzer.CheckOverMeas(CAaEventBox(2880, 3841)));
  analyzer.AddNote(100, 65, 200, false);
  EXPECT_EQ(e[1]->pitch, 65) << "a later block's note goes before the first later event";
}
