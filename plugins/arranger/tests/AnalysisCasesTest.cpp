// The analysis stages on small scores made in the test: the song structure analysis input, the
// key gap rule, the chord rhythm density and meters, the note boxes for the chord rule library,
// the detector's window walks and the assignment's choices.
#include "analysis/Kadra.h"
#include "plugins/arranger/analysis/CAaAutoAssigner.h"
#include "plugins/arranger/analysis/CAaChdDetector.h"
#include "plugins/arranger/analysis/CAaKadraIF2.h"
#include "plugins/arranger/analysis/ChordRhythm.h"

#include <gtest/gtest.h>

#include <set>

using namespace arranger;

namespace {

/// A score of one note per entry, in order, each inside one measure of the meter given.
struct NoteSpec {
  // Ticks from the start of the score. The end is exclusive, so one note's end may equal the next
  // one's start.
  std::int64_t start, end;
  int pitch;
};

// The list must not be empty and must be in time order, because its first and last entries give
// the measure range. A nonzero last argument repeats the same meter at that measure, which starts
// a new meter region without changing the signature.
std::unique_ptr<CAaScore> MakeScore(const std::vector<NoteSpec>& notes, std::uint32_t numerator = 4,
                                    std::uint32_t denominator = 4, std::uint32_t secondMeterAt = 0) {
  auto score = std::make_unique<CAaScore>();
  score->SetTicksPerQuarter(960);
  // In 6/8 a beat is 3840 / 8 = 480 ticks and a bar 2880.
  const std::int64_t beat = 3840 / denominator;
  const std::int64_t bar = beat * numerator;
  score->AddMeter(std::make_unique<CAaMeter>(1, numerator, denominator));
  if (secondMeterAt) score->AddMeter(std::make_unique<CAaMeter>(secondMeterAt, numerator, denominator));
  const auto measureOf = [&](std::int64_t t) { return static_cast<std::uint32_t>(t / bar + 1); };
  // One tick is taken off the exclusive end: a note ending at 3840 still belongs to measure 1,
  // whereas 3840 / 3840 + 1 would give 2.
  score->SetMeasureRange(measureOf(notes.front().start), measureOf(notes.back().end - 1));
  for (const NoteSpec& n : notes) {
    const std::int64_t inBar = n.start % bar;
    // The length is a fraction of the bar, not of a whole note: 1920 ticks are 1/2 in 4/4, and a
    // note filling a 3/4 bar is 1/1.
    const CAaFrac d = Reduced(static_cast<std::uint32_t>(n.end - n.start), static_cast<std::uint32_t>(bar));
    // Beats count from 1 and the remainder is in ticks: a note 1920 ticks into a 4/4 bar is on
    // beat 3 with remainder 0.
    auto note = std::make_unique<CAaNote>(measureOf(n.start), static_cast<std::uint32_t>(inBar / beat + 1),
                                          static_cast<std::uint32_t>(inBar % beat), d.GetNumerator(),
                                          d.GetDenominator(), n.start, n.end, 960);
    note->SetPitch(n.pitch);
    const bool onBar = inBar == 0;
    // Read before the note is moved into the score.
    const std::uint32_t m = note->measure;
    score->AddNote(std::move(note));
    const int position = static_cast<int>(score->Notes().size()) - 1;
    // A measure is indexed by the note on its bar line. The first note is indexed even when it
    // starts later, as in the score that opens on beat 3.
    if (onBar || position == 0) score->SetMeasurePosition(m, position);
  }
  return score;
}

/// Whole notes of pitch `pitch` over measures [first, last].
std::vector<NoteSpec> WholeNotes(int first, int last, int pitch = 60) {
  std::vector<NoteSpec> notes;
  for (int m = first; m <= last; ++m) notes.push_back({(m - 1) * 3840, m * 3840, pitch});
  return notes;
}

// The end measure is exclusive, so two measures are given as 1 and 3.
CAaSceneKadra OneScene(std::uint32_t start, std::uint32_t end) {
  CAaSceneKadra scenes;
  scenes.Append(std::make_unique<CAaSceneItem>(start, end, 0));
  return scenes;
}

/// A detector over `measures` measures of whole notes in C major, one scene, no chord boxes;
/// the tests lay their spans into it by hand.
struct SpanFixture {
  // The detector is built before this body runs and receives only addresses, so the key area can
  // still be added here.
  explicit SpanFixture(std::uint32_t measures)
      : scenes(OneScene(1, measures + 1)), score(MakeScore(WholeNotes(1, static_cast<int>(measures)))) {
    keys.Append(std::make_unique<CAaKeyArea>(1, measures + 1, 0, 0));
  }
  // The detector points at the four members declared before it. It must stay last, so that they
  // exist when it is built and outlive it.
  CAaKeyKadra keys;
  CAaSceneKadra scenes;
  std::unique_ptr<CAaScore> score;
  ChordBoxList boxes;
  CAaChdDetector detector{score.get(), &boxes, &keys, &scenes};
};

} // namespace

TEST(CAaKadraIF2, LeadingRestTiedNotesAndTheRegionsOfAMeterChange) {
  // Starts on beat 3 of measure 1; the last note is tied over the bar line into measure 2.
  auto score = MakeScore({{1920, 3840, 60}, {3840, 5760, 62}, {5760, 7680, 64}});
  // The two notes differ in pitch, 62 and 64, so joining them can rest only on these marks.
  score->Notes()[1]->tieMark = kTieFirst;
  score->Notes()[2]->tieMark = kTieLast;
  CAaKadraIF2 bridge(score.get(), 2);
  bridge.Analyse();
  const NoteList& input = bridge.InputNotes();
  // One added rest, the first note and the joined pair: 1 + 1 + 1, although the score also had
  // three notes to begin with.
  ASSERT_EQ(input.size(), 3u);
  EXPECT_EQ(input[0]->GetPitch(), kRestPitch);
  EXPECT_EQ(input[0]->LengthTicks(), 1920) << "a rest up to the first note";
  EXPECT_EQ(input[2]->LengthTicks(), 3840) << "the tied pieces are one note";

  std::vector<NoteSpec> notes;
  for (int m = 1; m <= 16; ++m)
    for (int q = 0; q < 4; ++q) notes.push_back({(m - 1) * 3840 + q * 960, (m - 1) * 3840 + (q + 1) * 960, 60 + (q * 2 + m) % 8});
  // The meter given again at measure 9 is also 4/4, so the split into measures 1 to 8 and 9 to 16
  // comes from the meter entry and not from a different signature.
  auto twoRegions = MakeScore(notes, 4, 4, 9);
  CAaKadraIF2 regions(twoRegions.get(), 2);
  regions.Analyse();
  EXPECT_EQ(regions.CallCount(), 2) << "one call per meter region";
  ASSERT_FALSE(regions.KeyAreas().empty());
  EXPECT_TRUE(std::any_of(regions.KeyAreas().begin(), regions.KeyAreas().end(),
                          [](const auto& a) { return a->startMeasure >= 9; }))
      << "the second region's offsets count from measure 9";
  // Exclusive end: the last measure is 16.
  EXPECT_EQ(regions.KeyAreas().back()->endMeasure, 17u);
}

TEST(CAaKadraIF2, KeyAreaAfterAGapStartsAtTheGapOnlyWhenItHoldsANote) {
  // Only measure 6, the gap between the two key areas, differs between the cases. A note there
  // pulls the second area's start back from 7 to 5, while a rest leaves it at 7. Measure 5 is a
  // rest both times.
  struct Case {
    int measure6Pitch;
    std::uint32_t expectedStart;
  } cases[] = {{62, 5}, {kRestPitch, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.measure6Pitch);
    std::vector<NoteSpec> notes = WholeNotes(1, 4);
    notes.push_back({4 * 3840, 5 * 3840, kRestPitch});
    notes.push_back({5 * 3840, 6 * 3840, c.measure6Pitch});
    for (const NoteSpec& n : WholeNotes(7, 9)) notes.push_back(n);
    auto score = MakeScore(notes);
    CAaKadraIF2 bridge(score.get(), 2);
    KadraKeyEntry keys[] = {{0, 4, 0, 0, 0}, {6, 2, 7, 0, 0}};  // measures 1-5 and 7-9
    KadraResult result{};
    result.keys = keys;
    result.keyCount = 2;
    // Reads a result made by hand, so the areas don't depend on what an analysis finds. The second
    // argument is the region's first measure: offset 6 counted from measure 1 is measure 7.
    bridge.ReadResult(result, 1);
    ASSERT_EQ(bridge.KeyAreas().size(), 2u);
    EXPECT_EQ(bridge.KeyAreas()[1]->startMeasure, c.expectedStart);
  }
}

// Four points mean two per measure, two mean one. In 4/4, four short notes in ten give halves and
// three do not. In 3/4 and 2/4 even four leave whole measures, while 6/8 is halved with no short
// note at all.
TEST(CAaChdRhythmDetector, DensityAndMeterDecideHalves) {
  struct Case {
    int shortNotes;      // of ten notes and rests in the scene
    std::uint32_t numerator, denominator;
    std::size_t points;  // for two measures
  } cases[] = {{4, 4, 4, 4}, {3, 4, 4, 2}, {4, 3, 4, 2}, {0, 6, 8, 4}, {4, 2, 4, 2}};
  for (const Case& c : cases) {
    // Names the case in one number: four short notes in 3/4 show as 434.
    SCOPED_TRACE(c.shortNotes * 100 + c.numerator * 10 + c.denominator);
    const std::int64_t bar = 3840 / c.denominator * c.numerator;
    // Ten notes and rests over two measures: the short ones (sixteenths) open the first
    // measure, one note fills it, the second measure is shared by the others.
    std::vector<NoteSpec> notes;
    std::int64_t t = 0;
    for (int i = 0; i < c.shortNotes; ++i, t += 240) notes.push_back({t, t + 240, 60});
    // Fills the rest of the first bar: after four sixteenths (960 ticks) it lasts 2880 ticks in
    // 4/4 and 960 in 2/4.
    notes.push_back({t, bar, 62});
    // Keeps the total at ten: with four short notes and the filling one, five remain. The share of
    // short notes is then always a number of tenths.
    const int others = 9 - c.shortNotes;
    for (int i = 0; i < others; ++i)
      notes.push_back({bar + i * bar / others, i + 1 == others ? 2 * bar : bar + (i + 1) * bar / others,
                       i % 2 ? kRestPitch : 64});
    auto score = MakeScore(notes, c.numerator, c.denominator);
    const CAaSceneKadra scenes = OneScene(1, 3);
    CAaChdRhythmDetector detector(score.get(), &scenes);
    detector.Detect();
    EXPECT_EQ(detector.Points().size(), c.points);
  }
}

TEST(CAaChdNoteDetector, NoteBoxesAndTheResultRecords) {
  NoteList none;
  EXPECT_EQ(CAaChdNoteDetector::NoteBoxes(none, true), (std::vector<std::int32_t>{6, 1, 255, 1, 2, 0}))
      << "an empty segment sends a half-note rest";
  // With no rest asked for, only the leading value is left. It equals the length of the whole list
  // in these cases: 1 here, 6 for the rest above and 11 for the split note below.
  EXPECT_EQ(CAaChdNoteDetector::NoteBoxes(none, false), (std::vector<std::int32_t>{1}));
  NoteList fiveQuarters;
  fiveQuarters.push_back(std::make_unique<CAaNote>(1, 1, 0, 5, 4, 0, 4800, 960));
  fiveQuarters.back()->SetPitch(67);
  // A note longer than a whole is sent in pieces: 5/4 becomes 1/1 and 1/4 with the same pitch.
  EXPECT_EQ(CAaChdNoteDetector::NoteBoxes(fiveQuarters, true),
            (std::vector<std::int32_t>{11, 1, 67, 1, 1, 1, 2, 67, 1, 4, 3}));

  // The first value is the number of entries, 19, and the second the number of chords, 2. The last
  // chord ends in its tone count and tones: 3, then 7, 11 and 2.
  const std::int32_t answer[] = {19, 2, 13, 2, 1, 1, 2, 2, 0, 4, 13, 5, 2, 1, 2, 3, 7, 11, 2};
  std::int32_t result[100] = {};
  std::copy(std::begin(answer), std::end(answer), result);
  ChordBoxList boxes;
  CAaChdNoteDetector::ReadResult(result, boxes);
  ASSERT_EQ(boxes.size(), 2u) << "two chords for a half-measure segment";
  // Positions count in measures from 1, so 5/2 is the middle of measure 2.
  EXPECT_TRUE(boxes[1]->position.EqualND(5, 2));
  EXPECT_EQ(boxes[1]->tones.size(), 3u);
  const std::int32_t refused[100] = {2, 0};
  ChordBoxList nothing;
  CAaChdNoteDetector::ReadResult(refused, nothing);
  EXPECT_TRUE(nothing.empty());
  // Ninety tones from index 8 would run to index 97. That is still inside this array but beyond
  // the 40 entries the first value announces. No partly read chord may be left in the list.
  std::int32_t broken[100] = {40, 3, 13, 1, 1, 1, 1, 90};  // a tone count past the end
  CAaChdNoteDetector::ReadResult(broken, nothing);
  EXPECT_TRUE(nothing.empty());
}

TEST(CAaChdDetector, WindowWalksOverAnEightMeasureScene) {
  auto score = MakeScore(WholeNotes(1, 8));
  ChordBoxList boxes;
  for (std::uint32_t m = 1; m <= 8; ++m) {
    // Each box lasts a whole measure and holds a single tone, so there is no box of half a measure
    // to be found.
    boxes.push_back(std::make_unique<CAaChdBox>(CAaFrac(m, 1), CAaFrac(1, 1)));
    boxes.back()->tones.emplace_back(0);
  }
  CAaKeyKadra keys;
  keys.Append(std::make_unique<CAaKeyArea>(1, 9, 0, 0));
  const CAaSceneKadra scenes = OneScene(1, 9);
  CAaChdDetector detector(score.get(), &boxes, &keys, &scenes);
  detector.DetectMode0();
  std::set<std::pair<std::uint32_t, std::uint32_t>> windows;  // (start, length x 2) with table rows
  // Doubling the length keeps half measures apart in whole numbers: a half would show as 1, a full
  // measure as 2 and four measures as 8.
  for (const auto& c : detector.Candidates())
    windows.insert({c->start.GetNumerator() / c->start.GetDenominator(),
                    c->length.GetNumerator() * 2 / c->length.GetDenominator()});
  // Each window moves on by its own length: four measures at 1 and 5, two at 1, 3, 5 and 7, one at
  // every measure.
  const std::set<std::pair<std::uint32_t, std::uint32_t>> expected = {
      {1, 8}, {5, 8}, {1, 4}, {3, 4}, {5, 4}, {7, 4}, {1, 2}, {2, 2}, {3, 2}, {4, 2},
      {5, 2}, {6, 2}, {7, 2}, {8, 2}};
  EXPECT_EQ(windows, expected) << "no half-measure window finds a box that short";
  detector.MakeSpans();
  for (const auto& span : detector.Spans()) {
    std::set<std::pair<int, int>> singles;
    for (const CAaChdCandidate* c : span->candidates)
      if (c->chords.size() == 1) {
        // The insertion fails when the same root and type turn up twice within one span.
        EXPECT_TRUE(singles.insert({c->chords[0].root, c->chords[0].type}).second)
            << "one candidate per one-chord proposal in a span";
      }
  }
}

TEST(CAaChdDetector, ThreeFourRefusesShortSlotsAndAWindowPastTheSceneIsNotTried) {
  std::vector<NoteSpec> notes;
  for (int m = 0; m < 6; ++m) notes.push_back({m * 2880, (m + 1) * 2880, 60});
  auto score = MakeScore(notes, 3, 4);
  ChordBoxList boxes;
  for (std::uint32_t m = 1; m <= 6; ++m) {
    boxes.push_back(std::make_unique<CAaChdBox>(CAaFrac(m, 1), CAaFrac(1, 2)));
    // The second half of measure m starts at m + 1/2, written as (2m + 1) / 2: 3/2 for measure 1.
    boxes.push_back(std::make_unique<CAaChdBox>(Reduced(2 * m + 1, 2), CAaFrac(1, 2)));
  }
  CAaKeyKadra keys;
  keys.Append(std::make_unique<CAaKeyArea>(1, 7, 0, 0));
  const CAaSceneKadra scenes = OneScene(1, 7);
  CAaChdDetector detector(score.get(), &boxes, &keys, &scenes);
  detector.DetectMode1();
  for (const auto& c : detector.Candidates()) {
    EXPECT_FALSE(FracLess(c->ChordLength(), CAaFrac(1, 1)) && c->value > 0)
        << "in 3/4 no table row fills slots shorter than a measure";
    // The scene ends before measure 7, so a four-measure window from 5 would reach two measures
    // too far.
    EXPECT_FALSE(c->length.EqualND(4, 1) && c->start.EqualND(5, 1)) << "measures 5 to 8 pass the scene's end";
  }
}

TEST(CAaAutoAssigner, ChoicesAtPhraseBoundariesAndTheSelection) {
  SpanFixture f(16);
  CAaChdDetector& detector = f.detector;
  const CAaKeyArea* key = f.keys.Areas()[0].get();
  // Spans hold plain pointers, so the candidates are owned here. Holding them by pointer keeps
  // their addresses fixed while this list grows.
  std::vector<std::unique_ptr<CAaChdCandidate>> owned;
  const auto candidate = [&](CAaFrac start, CAaFrac length, int value, std::vector<std::pair<int, int>> chords) {
    owned.push_back(std::make_unique<CAaChdCandidate>(start, length, value));
    for (auto [root, type] : chords) owned.back()->chords.emplace_back(root, type, key);
    return owned.back().get();
  };
  // Puts a span straight into the detector, bypassing its own grouping, so that the order of
  // candidates is under the test's control.
  const auto span = [&](CAaFrac start, CAaFrac length, std::vector<CAaChdCandidate*> cs) {
    detector.Spans().push_back(std::make_unique<CAaChdSpan>(start, length));
    detector.Spans().back()->candidates = std::move(cs);
    return detector.Spans().back().get();
  };
  // A phrase start: both tonic-first four-chord candidates are measure chords; the first wins.
  CAaChdCandidate* cfgc = candidate(CAaFrac(1), CAaFrac(4), 2, {{0, 0}, {5, 0}, {7, 19}, {0, 0}});
  CAaChdCandidate* amdm = candidate(CAaFrac(1), CAaFrac(4), 4, {{9, 8}, {2, 8}, {7, 19}, {0, 0}});
  CAaChdSpan* opening = span(CAaFrac(1), CAaFrac(4), {cfgc, amdm});
  // Neither phrase start nor end: a one-measure span of values 3 and 4.
  CAaChdCandidate* three = candidate(CAaFrac(6), CAaFrac(1), 3, {{5, 0}});
  CAaChdCandidate* four = candidate(CAaFrac(6), CAaFrac(1), 4, {{2, 8}});
  CAaChdSpan* middle = span(CAaFrac(6), CAaFrac(1), {three, four});
  // One chord over two measures: never selected.
  CAaChdSpan* longChord = span(CAaFrac(9), CAaFrac(2), {candidate(CAaFrac(9), CAaFrac(2), 1, {{0, 0}})});
  CAaAutoAssigner byValue(&detector);
  // Choosing comes first, because the selection works on spans that already have a candidate.
  byValue.ChooseByValue();
  // The winner has the lower value, 2 against 4: at a phrase start the order decides among measure
  // chords.
  EXPECT_EQ(opening->chosen, cfgc);
  // Away from phrase boundaries the higher value wins, even though it is listed second.
  EXPECT_EQ(middle->chosen, four);
  byValue.SelectSpans();
  EXPECT_EQ(std::count(byValue.Selected().begin(), byValue.Selected().end(), longChord), 0);

  // By level: all values 0, no measure or half-measure chords: the first candidate.
  CAaChdCandidate* first = candidate(CAaFrac(7), CAaFrac(1), 0, {{7, 19}});
  // Added after the first assigner has finished, so the choice checked here can come only from the
  // second one.
  CAaChdSpan* zeros = span(CAaFrac(7), CAaFrac(1), {first, candidate(CAaFrac(7), CAaFrac(1), 0, {{5, 0}})});
  CAaAutoAssigner byLevel(&detector);
  byLevel.ChooseByLevel();
  EXPECT_EQ(zeros->chosen, first);
}

TEST(CAaAutoAssigner, SelectedSpansDoNotOverlap) {
  SpanFixture f(8);
  CAaChdDetector& detector = f.detector;
  std::vector<std::unique_ptr<CAaChdCandidate>> owned;
  const auto span = [&](CAaFrac start, CAaFrac length, int chords) {
    owned.push_back(std::make_unique<CAaChdCandidate>(start, length, 1));
    // The number of chords matters: two over two measures make one per measure, while a single
    // chord that long would never be selected.
    for (int i = 0; i < chords; ++i) owned.back()->chords.emplace_back(0, 0, f.keys.Areas()[0].get());
    detector.Spans().push_back(std::make_unique<CAaChdSpan>(start, length));
    detector.Spans().back()->candidates = {owned.back().get()};
    return detector.Spans().back().get();
  };
  CAaChdSpan* first = span(CAaFrac(1), CAaFrac(2), 2);
  CAaChdSpan* inside = span(CAaFrac(2), CAaFrac(1), 1);
  // Runs from 5/2 to 7/2 and so overlaps both the first span, which ends at 3, and the last, which
  // starts there.
  CAaChdSpan* across = span(Reduced(5, 2), CAaFrac(1), 1);
  CAaChdSpan* after = span(CAaFrac(3), CAaFrac(1), 1);
  CAaAutoAssigner assigner(&detector);
  assigner.ChooseByLevel();
  assigner.SelectSpans();
  // Ends are exclusive: a span from 1 with length 2 stops at 3, so the one starting at 3 may
  // follow it. The comparison also fixes the order of the result.
  EXPECT_EQ(assigner.Selected(), (std::vector<CAaChdSpan*>{first, after}));
  (void)inside;
  (void)across;
}
