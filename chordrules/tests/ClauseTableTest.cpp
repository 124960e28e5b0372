// Every rule clause reached through the entry: one row per clause, with a melody built for it,
// the chords it must give and the clause the trace must show.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "chordrules/RuleTrace.h"
#include "chordrules/tests/CanonetCall.h"

namespace chordrules {

namespace {

// The index is the pitch class, counted in semitones up from C, and the table serves both
// directions: PitchClass searches it to read the names in a row, and Chords indexes it to print
// the tones of a result. Each pitch class has one spelling, with F# as the sole sharp, so rows
// must keep to it. Gb or C# in a melody is an unknown name, and in a chords text it can never
// equal what Chords prints.
const char* const kNames[12] = {"C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};

// Takes the bare name without an octave and returns 0 to 11. The comparison is exact, upper and
// lower case included: "Bb" gives 10, "bb" or "A#" is not found. Boxes adds the octave itself,
// while Tones uses the value as it is.
int PitchClass(const std::string& name)
{
  for (int i = 0; i < 12; ++i) {
    if (name == kNames[i]) {
      return i;
    }
  }
  // ADD_FAILURE marks the running test as failed without leaving the function, so some value must
  // still be returned and the unknown name goes on as C. Rows hold plain text that is parsed while
  // the test runs, so this message appears under the scoped trace of the row that holds the wrong
  // name, ahead of any chord mismatch it causes.
  ADD_FAILURE() << "unknown note name " << name;
  return 0;
}

// "3/4" or "2" as the integers of a triple.
std::vector<int32_t> Triple(const std::string& text)
{
  // The leading 3 is the size of the list with itself included, the same convention as the first
  // element Tones writes. Numerator and denominator stay as written and are not reduced: "6/8"
  // gives {3, 6, 8} and "2/4" gives {3, 2, 4}, which keeps a meter distinct from another of equal
  // value.
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) {
    // A whole number gets the denominator 1, so "2" becomes {3, 2, 1}. This is the path of the
    // default length "1" and the default start "0", which becomes {3, 0, 1}.
    return {3, std::atoi(text.c_str()), 1};
  }
  // atoi stops at the first character that is not part of the number and yields 0 when there is
  // none, without reporting anything. A mistyped value in a row therefore shows up as a different
  // fraction, not as a parse error.
  return {3, std::atoi(text.substr(0, slash).c_str()), std::atoi(text.substr(slash + 1).c_str())};
}

// Note text to a note-box list: "C4:1/4 R:1/8 ~C4:1/8", with the rule program's octaves ([C,4]
// is MIDI 72), R a rest and ~ a box that continues the note before it.
std::vector<int32_t> Boxes(const std::string& text)
{
  // A scratch call whose AddBox builds the list. Its other fields are left alone and only its
  // current list is handed back, so the same code makes the boxes of the segment, of the previous
  // chord's notes and of the next ones.
  CanonetCall call;
  // Extraction splits at white space, so a melody spread over two adjacent string literals needs a
  // blank at the seam. Without it "A3:1/8" and "~A3:1/8" would join into one word, read as note A3
  // with the value 1/8, since atoi ends at the ~, and the second box would vanish without a
  // message.
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    const bool continued = word.front() == '~';
    // The name runs from behind the optional ~ up to the colon, so the count passed to substr has
    // to shrink by one when the mark is skipped. For "~C4:1/8" the colon is at 3, and two
    // characters from position 1 give "C4". Each word needs its colon, as the value is taken from
    // behind it.
    const std::string note = word.substr(continued ? 1 : 0, word.find(':') - (continued ? 1 : 0));
    const std::vector<int32_t> value = Triple(word.substr(word.find(':') + 1));
    // A rest keeps this value, which lies above the MIDI note range of 0 to 127 and so cannot be
    // mistaken for a sounding pitch.
    int32_t pitch = 255;
    // The rest has to be told apart before the name is looked up: R has no octave digits and is
    // not in kNames, so PitchClass would report it as unknown. The ~ is already gone here, so the
    // mark does not disturb the comparison.
    if (note != "R") {
      std::size_t digits = 1;
      // Finds where the octave begins. The search starts at 1 because the first character is the
      // note letter, and it passes over a sharp or flat sign: for "F#4" it stops at 2, for "C4" at
      // 1. A minus sign is not a digit and would end up in the name, so octaves have to be 0 or
      // higher. The cast is needed because isdigit is undefined for a negative char.
      while (digits < note.size() && !std::isdigit(static_cast<unsigned char>(note[digits]))) {
        ++digits;
      }
      // Adding 2 to the octave puts C4 at 0 + 12 * 6 = 72, one octave above the common numbering
      // in which C4 is 60. F#4 becomes 6 + 72 = 78. The octave number changes between B and C, so
      // B3 is 11 + 60 = 71, directly below C4.
      pitch = PitchClass(note.substr(0, digits)) + 12 * (std::atoi(note.c_str() + digits) + 2);
    }
    // Index 0 of the triple is its size, so the note value is at 1 and 2. The last argument is 3
    // for a box marked with ~ and 0 otherwise, a rest included. The pitch of a continued box is
    // still written out in the row, since nothing here copies it from the box before.
    call.AddBox(pitch, value[1], value[2], continued ? 3 : 0);
  }
  // For an empty text the loop adds nothing, so the result is the current list just as a new
  // CanonetCall holds it. Rows without a previous or next text rely on this.
  return call.current;
}

// Builds the previous chord's tone list from names without octaves, keeping their order and any
// repeats. "F# A E Db" gives {5, 6, 9, 4, 1}: the size with itself included, then the pitch
// classes.
std::vector<int32_t> Tones(const std::string& text)
{
  // Reserves the slot for the size, so that the tones start at index 1. With an empty text nothing
  // is added and the list stays {1}, which is what a row without tones passes.
  std::vector<int32_t> tones = {1};
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    tones.push_back(PitchClass(word));
  }
  // The size is known only after the last tone has been added, so this has to follow the loop. It
  // counts its own slot: one tone gives 2.
  tones[0] = static_cast<int32_t>(tones.size());
  return tones;
}

// Prints a length in lowest terms so that it can be compared as text with the chords of a row. 2/4
// and 1/2 both print as "1/2", and 4/4 as plain "1". The rows must therefore be written in lowest
// terms too, with no "/1" behind a whole number.
std::string Fraction(int32_t numerator, int32_t denominator)
{
  // The gcd has to be taken before either value is changed, as both are divided by it. The two
  // must not both be zero, because the gcd would then be zero as well. A zero numerator alone is
  // fine: gcd(0, 4) is 4, and 0/1 prints as "0".
  const int32_t g = std::gcd(numerator, denominator);
  numerator /= g;
  denominator /= g;
  return denominator == 1 ? std::to_string(numerator)
                          : std::to_string(numerator) + "/" + std::to_string(denominator);
}

// The chord records of a result as "length tones | length tones", lengths in measures.
std::string Chords(const std::vector<int32_t>& result)
{
  std::string text;
  // The records start at index 2, behind the record count at index 1; the integer at index 0 is
  // not looked at. For a result of {n, 1, 13, a, b, 1, 2, 2, 0, 8} the single record starts at 2,
  // its length 1/2 is at 5 and 6, its tone count 2 at 7 and its tones 0 and 8 at 8 and 9, which
  // prints "1/2 C Ab".
  std::size_t at = 2;
  // The size test comes first, so the count at index 1 is not read from a result too short to hold
  // it. Such a result prints as an empty text, as does one with a record count of zero.
  for (int32_t record = 0; result.size() > 1 && record < result[1]; ++record) {
    // Six integers come before the tones, and all of them must lie inside the result before any is
    // read. The first must be 13, so a wrong step from the record before is noticed here. What was
    // read so far is kept in front of the marker text, for instance "1/2 C <malformed>", which
    // tells how far the reading got when the comparison with the row fails.
    if (at + 6 > result.size() || result[at] != 13) {
      return text + " <malformed>";
    }
    text += record ? " | " : "";
    // The length is the fourth and fifth integer of the record. The second and third are not read,
    // so the text says nothing about them.
    text += Fraction(result[at + 3], result[at + 4]);
    const int32_t count = result[at + 5];
    // The second condition keeps a tone count that is too large from reading past the end. The
    // tones that are there get printed, and if another record is due, the check at the top of the
    // loop reports it as malformed.
    for (int32_t t = 0; t < count && at + 6 + t < result.size(); ++t) {
      const int32_t tone = result[at + 6 + t];
      // The test for 13 has to come before the remainder: 13 % 12 is 1, which would print the rest
      // as Db. Other values are folded into one octave, so 0 and 12 both print as C. Tones appear
      // in the order of the record and are not sorted, so "C Ab" and "Ab C" are different results
      // to the test.
      text += std::string(" ") + (tone == 13 ? "R" : kNames[tone % 12]);
    }
    // Moves on by the six leading integers and the stated number of tones, so records of different
    // sizes can follow each other. With two tones the next record starts eight integers later.
    at += 6 + static_cast<std::size_t>(count);
  }
  return text;
}

// One test case as plain text, parsed only when the test runs. The rows use designated
// initializers, which C++ requires in the order of declaration, so moving a member here breaks
// rows that name it. The first three members have no default and must be given in each row, since
// a null pointer cannot be turned into a string. The others default to a segment without context.
struct ClauseRow {
  const char* clause;  ///< "Family.Clause" as the trace names it
  const char* melody;  ///< the segment's notes
  const char* chords;  ///< the records, one after the other from the segment's start
  const char* previous = "";
  const char* next = "";
  const char* tones = "";  ///< the previous chord's tones
  // The melody counts in whole notes but the segment length in measures, and the meter links the
  // two. With "3/4" and length "2" the melody has to fill 2 * 3/4 = 3/2, as in 1/4 + 1/4 + 1/1.
  // Under "6/8" and the default length, it fills 6/8. When changing the meter or length of a row,
  // adjust its note values to match.
  const char* meter = "4/4";
  const char* length = "1";
  const char* start = "0";
};

// Turns the text of a row into the integer lists of a call. Each list is assigned whole, so it
// replaces what the new CanonetCall started with, and nothing carries over from one row to the
// next.
CanonetCall CallOf(const ClauseRow& row)
{
  CanonetCall call;
  call.current = Boxes(row.melody);
  call.previous = Boxes(row.previous);
  call.next = Boxes(row.next);
  call.tones = Tones(row.tones);
  call.meter = Triple(row.meter);
  call.length = Triple(row.length);
  call.start = Triple(row.start);
  return call;
}

// One row per clause of the rule program, in the order of the families' tables. Clauses without
// a row:
// - No segment can fire them, since their conditions contradict each other or a clause tried
//   before them takes every segment they accept:
//   FourRunFamily.UpperNeighbourIntoNext wants the last pitch to run on into the next segment's
//   first sounding pitch and that pitch a semitone below it; FiveRunFamily.FallingRunLinked
//   accepts only falling scale runs, which FallingRun takes first (its chooser always writes);
//   FiveRunFamily.FallingPairs and FiveRunFamily.NeighbourIntoNext accept only five-note
//   figures that NeighbourFiveNotes takes first (its chooser always writes);
//   ThreeRunFamily.ReleasedRunRule and SegmentDivisionRules.TiedThirdRule accept only three
//   pitch runs a step and a leap of 3 to 9 semitones apart, which DistinctThreeRules always
//   decides (the division runs only once the family dispatch has failed).
// - No melody built by hand, nor a few million random segments, reached
//   SegmentDivisionRules.TwoPitchHoldRule: the two-run family decided every such melody tried.
const ClauseRow kRows[] = {
    {.clause = "RuleMainAlternatives.Split", .melody = "C3:1/4 Ab2:1/4 E2:1/4 Bb2:1/4",
     .chords = "1/2 C Ab | 1/2 E", .start = "3"},
    {.clause = "RuleMainAlternatives.Dispatch", .melody = "C3:1/4 C3:1/4 C3:1/4 C3:1/4",
     .chords = "1 C"},
    {.clause = "RuleMainAlternatives.Division", .melody = "Db3:3/8 D3:1/16 ~D3:1/4 Eb3:1/8 E3:3/16",
     .chords = "1 Db E"},
    {.clause = "RuleMainAlternatives.ReducedDispatch", .melody = "A3:1/2 C3:1/4 Eb2:1/4",
     .chords = "1 A", .next = "Eb2:1/4", .start = "3"},
    {.clause = "RuleMainAlternatives.ReducedSegment", .melody = "C3:1/4 Db2:1/4 F2:1/4 F#2:1/4",
     .chords = "1/2 Db | 1/2 F"},
    {.clause = "RuleMainAlternatives.FallbackChord", .melody = "Db3:1/4 C4:1/4 F4:1/4",
     .chords = "1 Db", .meter = "6/8", .start = "1"},
    {.clause = "SegmentSplitRule.HalfSplitLeapRun",
     .melody = "F4:1/2 R:1/16 Eb5:1/4 E5:1/8 F5:1/16", .chords = "1/2 F | 1/2 Eb",
     .next = "~F5:1/2 F5:1/4"},
    {.clause = "SegmentSplitRule.HalfSplitTrill",
     .melody = "C3:1/4 B2:1/8 C3:1/8 B2:1/8 C3:1/8 D3:1/8 D3:1/8", .chords = "1/2 C | 1/2 B D",
     .next = "D3:1/4"},
    {.clause = "SegmentSplitRule.HalfSplitChordPair", .melody = "C3:1/4 Ab2:1/4 E2:1/4 Bb2:1/4",
     .chords = "1/2 C Ab | 1/2 E", .start = "3"},
    {.clause = "SegmentSplitRule.HalfSplitTiedMiddle",
     .melody = "F#2:1/8 Db3:3/8 B2:1/16 ~B2:1/8 Bb2:1/8 Bb3:1/8 F3:1/16",
     .chords = "1/2 Db | 1/2 B", .start = "3"},
    {.clause = "SegmentSplitRule.SplitManyPitches",
     .melody = "E4:1/4 G4:1/8 F#4:1/4 B3:1/8 Bb3:1/4 C4:1/8 D4:1/4 B4:1/4 C5:1/4 Eb5:1/16 C6:1/16",
     .chords = "1 Bb | 1/2 D | 1/2 C", .previous = "Bb4:3/16 G4:1/16", .length = "2", .start = "1"},
    {.clause = "SegmentDivisionRules.FigureChordRules",
     .melody = "Db3:3/8 D3:1/16 ~D3:1/4 Eb3:1/8 E3:3/16", .chords = "1 Db E"},
    {.clause = "SegmentDivisionRules.SixEighthsDivision",
     .melody = "C4:1/8 G4:1/8 C4:1/8 E4:1/8 C4:1/8 G4:1/8", .chords = "1 C E G", .meter = "6/8"},
    {.clause = "SegmentDivisionRules.ThreeBeatDivision",
     .melody = "Db3:1/4 A2:3/16 F#3:1/4 G3:1/16", .chords = "1 A Db F#", .meter = "6/8",
     .start = "1"},
    {.clause = "FigureChordRules.RhythmFigureChords", .melody = "C4:1/4 D4:1/8 E4:1/8 D4:1/4",
     .chords = "2/3 C E | 1/3 D", .next = "C4:1/2", .meter = "6/8"},
    {.clause = "FigureChordRules.TurnOfFiveChord",
     .melody = "A3:1/8 G3:1/16 E3:1/8 F#3:1/8 G3:1/8 ~G3:1/8 ~G3:1/4 F#3:1/16", .chords = "1 F# A"},
    {.clause = "FigureChordRules.LeapThenStepsChord", .melody = "A2:3/16 F2:1/8 G2:1/2 F2:3/16",
     .chords = "1 F A", .previous = "G2:3/4", .next = "E2:1/4 Db3:1/4", .start = "3"},
    {.clause = "FigureChordRules.ThirdSpanRun", .melody = "Db3:3/8 D3:1/16 ~D3:1/4 Eb3:1/8 E3:3/16",
     .chords = "1 Db E"},
    {.clause = "FigureChordRules.LeapArpeggioStep", .melody = "G3:1/16 Db4:1/4 A3:1/2 B3:3/16",
     .chords = "1 G B", .previous = "F4:1/4 Db4:1/4", .start = "2"},
    {.clause = "FigureChordRules.UpperNeighbourTurn",
     .melody = "C4:1/16 D4:1/2 Db4:1/4 D4:1/16 C4:1/8", .chords = "1 C", .previous = "D4:3/4",
     .tones = "Db", .start = "2"},
    {.clause = "FigureChordRules.ScaleIntoNext",
     .melody = "Bb3:1/8 B3:1/8 Db4:1/4 R:1/4 Eb4:3/16 Eb4:1/16", .chords = "1 Bb Eb",
     .previous = "F4:1/4", .next = "E4:1/4", .tones = "F# A E Db", .start = "2"},
    {.clause = "FigureChordRules.ScaleFromPrevious",
     .melody = "Db5:1/8 Ab4:1/8 R:1/4 Eb5:3/8 D5:1/8", .chords = "1 Ab Db",
     .previous = "G4:1/16 Ab4:1/16 Bb4:1/8 C5:1/4", .start = "3"},
    {.clause = "FigureChordRules.FallingRunShortFirst", .melody = "E4:1/8 D4:1/8 C4:1/4 B3:1/4",
     .chords = "1 E B", .meter = "6/8"},
    {.clause = "FigureChordRules.FallingRunLongFirst", .melody = "E4:1/4 Eb4:1/4 Db4:1/8 B3:1/8",
     .chords = "1 Eb B", .next = "G3:1/2", .meter = "6/8"},
    {.clause = "FigureChordRules.LeapingPairsShortFirst", .melody = "Ab2:1/8 D2:1/8 ~D2:1/4 G2:1/4",
     .chords = "1/3 D | 2/3 D G", .next = "Bb2:3/16", .meter = "6/8", .start = "3"},
    {.clause = "FigureChordRules.LeapingPairsLongFirst", .melody = "E4:1/4 G4:1/4 B4:1/8 Eb5:1/8",
     .chords = "2/3 E G | 1/3 B Eb", .tones = "F B", .meter = "6/8", .start = "3"},
    {.clause = "TwoRunFamily.HeldNeighbourNote", .melody = "~F4:1/4 ~F4:1/8 E4:1/8",
     .chords = "1 F", .previous = "Bb4:1/8", .next = "F4:1/16 ~F4:1/16", .meter = "2/4",
     .start = "3"},
    {.clause = "TwoRunFamily.TwoHalfNotesLeadingOn", .melody = "A3:1/2 G3:1/4 ~G3:1/4",
     .chords = "1 G", .next = "F#3:1/2", .tones = "E Ab", .start = "3"},
    {.clause = "TwoRunFamily.ContinuedInNotOut", .melody = "D5:1/4 Db5:1/2 ~Db5:1/4",
     .chords = "1 Db", .previous = "D5:1/2", .tones = "F#", .start = "1"},
    {.clause = "TwoRunFamily.FallingStepsOverTwoMeasures", .melody = "E4:1/2 D4:1/2",
     .chords = "1/2 E | 1/2 D", .next = "C4:1/1"},
    {.clause = "TwoRunFamily.SecondNoteContinued", .melody = "Ab3:1/2 G3:1/2", .chords = "1 G",
     .next = "G3:1/4 G3:1/4", .tones = "C", .start = "2"},
    {.clause = "TwoRunFamily.SeventhInHalfNotes", .melody = "E4:1/2 Eb5:1/2",
     .chords = "1/2 E | 1/2 Eb", .start = "3"},
    {.clause = "TwoRunFamily.LeapAnsweredByFallingTurn", .melody = "Bb4:1/2 F5:1/2",
     .chords = "1 Bb", .next = "Eb5:1/8 D5:1/8 Db5:1/4 D5:1/4", .tones = "Eb Bb A Db",
     .start = "1"},
    {.clause = "TwoRunFamily.ReducedSegment", .melody = "E4:1/2 Bb3:1/2", .chords = "1 Bb",
     .start = "3"},
    {.clause = "ThreeRunFamily.FifthUpStepDown", .melody = "Db3:1/4 ~Db3:3/8 Ab3:1/8 F#3:1/4",
     .chords = "1 Db", .tones = "D Db B", .start = "2"},
    {.clause = "ThreeRunFamily.LeapUpStepDownHeldOn", .melody = "D3:1/4 B3:1/4 A3:1/2",
     .chords = "1 D", .next = "~A3:1/4 A3:1/4", .start = "2"},
    {.clause = "ThreeRunFamily.StepUpThirdDown", .melody = "D5:3/16 E5:1/2 C5:1/8 C5:3/16",
     .chords = "1 E", .next = "~C5:1/4 C5:1/4", .tones = "C", .start = "2"},
    {.clause = "ThreeRunFamily.SemitoneUpThirdDown", .melody = "G3:1/4 Ab3:1/4 F3:1/2",
     .chords = "1 Ab F", .previous = "Ab3:1/4", .next = "F3:1/4", .start = "2"},
    {.clause = "ThreeRunFamily.HeldStepThenLeap", .melody = "F#3:3/4 G3:1/8 Bb2:1/8",
     .chords = "1 F#"},
    {.clause = "ThreeRunFamily.TiedAcrossTheMiddle",
     .melody = "E3:1/4 F3:1/8 Ab2:3/8 Ab2:1/8 Ab2:1/8", .chords = "1 Ab"},
    {.clause = "ThreeRunFamily.ThirdDownSemitoneUp", .melody = "C3:1/4 Ab2:1/4 A2:1/1",
     .chords = "2 C A", .meter = "3/4", .length = "2"},
    {.clause = "ThreeRunFamily.FifthDownStepUp", .melody = "~A4:1/4 ~A4:1/4 D4:1/4 Eb4:1/4",
     .chords = "1 Eb", .previous = "D5:1/2"},
    {.clause = "ThreeRunFamily.HeldNeighbourFigure", .melody = "Bb2:1/2 B2:3/8 Bb2:1/8",
     .chords = "1 Bb", .next = "Bb2:1/8 Bb2:1/8"},
    {.clause = "ThreeRunFamily.NeighbourFigure", .melody = "E5:3/4 F#5:3/16 E5:1/16",
     .chords = "1 E", .next = "Db5:1/2", .start = "2"},
    {.clause = "ThreeRunFamily.RisingRunIntoNext", .melody = "A4:1/4 B4:1/4 Db5:1/8 R:3/8",
     .chords = "1 A Db", .next = "Eb5:1/4", .start = "1"},
    {.clause = "ThreeRunFamily.SemitonesUpHeldOn", .melody = "C3:1/4 Db3:1/2 D3:1/4",
     .chords = "1 C", .next = "D3:1/4 D3:1/4"},
    {.clause = "ThreeRunFamily.FifthThenStepsIntoNext", .melody = "A3:1/16 E4:1/4 F#4:11/16",
     .chords = "1 A E", .next = "G4:1/2", .tones = "B Ab F", .start = "2"},
    {.clause = "ThreeRunFamily.FallingFourthAnswered", .melody = "Bb3:1/2 A3:1/4 E3:1/4",
     .chords = "1 E", .next = "F3:1/2", .tones = "D E Bb A", .start = "3"},
    {.clause = "ThreeRunFamily.HeldDescentFromPrevious", .melody = "C4:1/2 R:1/8 B3:1/8 A3:1/4",
     .chords = "1 C", .previous = "C4:1/4", .next = "~A3:3/4 A2:1/4"},
    {.clause = "ThreeRunFamily.FallingTriad", .melody = "E3:1/8 C3:1/2 A2:3/8", .chords = "1 E C",
     .previous = "B3:1/4", .next = "~A2:1/4 A1:3/8 ~A1:1/8", .tones = "Ab"},
    {.clause = "ThreeRunFamily.StepDownSeventhDown", .melody = "E2:1/4 Eb2:1/4 E1:1/2",
     .chords = "1 E", .next = "D2:1/16 R:3/16", .start = "3"},
    {.clause = "ThreeRunFamily.LeapThenStepOnward", .melody = "Db4:3/8 R:1/16 E4:1/2 F4:1/16",
     .chords = "1 Db E", .previous = "Db4:1/4", .start = "2"},
    {.clause = "ThreeRunFamily.DottedSixteenthRun",
     .melody = "C4:1/8 D4:1/32 ~D4:1/32 ~D4:1/16 E4:3/32 ~E4:1/32 ~E4:1/8", .chords = "1/2 C E",
     .length = "1/2"},
    {.clause = "ThreeRunFamily.ThirdLeapClause", .melody = "B3:1/4 G3:1/4 Bb3:1/4 Bb3:1/4",
     .chords = "1/2 B G | 1/2 Bb"},
    {.clause = "ThreeRunFamily.AssignedSegmentRules", .melody = "E4:1/8 F4:1/4 G4:1/8",
     .chords = "1 F", .tones = "C", .meter = "2/4", .start = "2"},
    {.clause = "ThreeRunFamily.DistinctThreeRules", .melody = "G3:1/8 B3:3/16 Db4:7/16",
     .chords = "1 Db", .next = "~Db4:1/4 B3:1/4", .meter = "3/4", .start = "2"},
    {.clause = "ThreeRunFamily.DupleGridRules", .melody = "Eb3:1/4 E2:1/4 C2:1/2",
     .chords = "1/2 Eb | 1/2 C"},
    {.clause = "ThreeRunFamily.ApproachedSecondAndFourth", .melody = "C4:1/16 D3:1/4 F3:3/16",
     .chords = "1 D F", .previous = "E3:1/8", .next = "E3:3/8", .tones = "Bb", .meter = "2/4",
     .start = "1"},
    {.clause = "FourRunFamily.StepBetweenReturn", .melody = "Eb3:1/4 F#3:1/4 F3:1/4 F#3:1/4",
     .chords = "1 F", .next = "~F#3:1/8 F#3:1/8", .tones = "C", .start = "2"},
    {.clause = "FourRunFamily.FourthDownIntoNext", .melody = "F#4:1/16 Ab4:1/4 Eb4:1/4 F#4:7/16",
     .chords = "1 Eb F#", .next = "E4:1/4 G4:1/4 ~G4:1/4", .tones = "Bb", .start = "3"},
    {.clause = "FourRunFamily.FifthUpTiedOn",
     .melody = "G3:1/8 F3:1/8 C4:1/8 ~C4:1/8 G3:3/8 ~G3:1/8", .chords = "1 C G",
     .next = "~G3:1/4 Ab3:1/8 G3:1/8", .tones = "B", .start = "2"},
    {.clause = "FourRunFamily.HeldFirstUpperNeighbour", .melody = "D4:5/8 C4:1/8 E4:1/8 C4:1/8",
     .chords = "1 D", .next = "C4:1/4 D4:1/4"},
    {.clause = "FourRunFamily.FallingNeighbourHeldOn", .melody = "B3:1/16 Bb3:1/2 B3:1/8 F#3:5/16",
     .chords = "1 B", .previous = "Db3:1/8 F#3:1/8", .next = "~F#3:1/2 B2:1/4"},
    {.clause = "FourRunFamily.ThirdsInHalves",
     .melody = "~F3:1/4 Db3:1/4 ~Db3:1/16 Eb3:1/8 R:1/4 B2:1/16", .chords = "1/2 F Db | 1/2 Eb B",
     .previous = "E3:1/4 ~E3:1/2", .tones = "C A Eb", .start = "1"},
    {.clause = "FourRunFamily.ScaleRunAlternating",
     .melody = "Eb4:1/2 Db4:1/16 C4:1/8 Bb3:1/8 Bb3:3/16", .chords = "1 Eb", .previous = "D3:1/4",
     .next = "Bb3:1/4", .start = "2"},
    {.clause = "FourRunFamily.RisingScaleHeldOn", .melody = "C4:1/8 D4:1/2 E4:1/8 F#4:1/4",
     .chords = "1 C E", .next = "~F#4:1/4 F4:1/4", .tones = "Ab F#", .start = "2"},
    {.clause = "FourRunFamily.FourthDownAnswered",
     .melody = "Eb4:1/4 D4:1/4 A3:3/16 Bb3:1/8 ~Bb3:3/16", .chords = "1 A",
     .next = "~Bb3:1/4 Bb3:1/4"},
    {.clause = "FourRunFamily.ThirdDownThenSteps",
     .melody = "B3:1/8 Ab3:1/4 G3:1/4 F3:1/8 F3:1/8 F3:1/8", .chords = "1 F",
     .previous = "Bb2:1/2 ~Bb2:1/4", .next = "F3:1/4", .tones = "C", .start = "3"},
    {.clause = "FourRunFamily.FallingIntoSemitone", .melody = "E4:3/8 ~E4:1/8 D4:1/8 C4:1/8 B3:1/4",
     .chords = "1 E", .previous = "B3:1/4 R:1/4", .next = "C4:1/4", .start = "3"},
    {.clause = "FourRunFamily.FallingScaleFromPrevious", .melody = "~Ab3:1/4 G3:1/1 F3:3/8 E3:3/8",
     .chords = "2 G E", .previous = "Ab3:1/4 ~Ab3:1/4 R:1/4", .length = "2", .start = "3"},
    {.clause = "FourRunFamily.SemitoneRunHeldOn", .melody = "Db3:3/8 C3:1/4 B2:1/8 Bb2:1/4",
     .chords = "1 Db Bb", .previous = "E3:1/4", .next = "~Bb2:1/2 A3:1/4", .start = "2"},
    {.clause = "FourRunFamily.StepsThenFourth", .melody = "F#2:1/8 Ab2:1/4 Bb2:1/4 R:1/4 Eb3:1/8",
     .chords = "1 F# Bb Eb"},
    {.clause = "FourRunFamily.FourthThenSteps", .melody = "B3:1/2 F#3:1/4 E3:1/16 D3:3/16",
     .chords = "1 B F# D", .previous = "Db4:3/8 ~Db4:1/8", .next = "Ab2:3/4", .start = "3"},
    {.clause = "FourRunFamily.ScaleFromPrevious",
     .melody = "Bb3:1/4 G4:1/4 Ab4:1/8 Bb4:3/16 C5:1/8 D5:1/16", .chords = "1/2 Bb G | 1/2 Bb D",
     .previous = "F4:1/4", .tones = "Ab", .start = "3"},
    {.clause = "FourRunFamily.ScaleThenLeapHeldOn",
     .melody = "C4:1/4 Bb3:1/8 A3:1/4 A2:3/16 D3:3/16", .chords = "1 C A",
     .next = "~D3:1/16 A3:3/16", .start = "3"},
    {.clause = "FourRunFamily.StepsThenLeapTiedOn", .melody = "Ab2:1/8 G2:1/8 F#2:1/4 G1:1/2",
     .chords = "1 F# G", .next = "~G1:1/8 D2:1/8", .start = "1"},
    {.clause = "FourRunFamily.RisingSemitoneTone", .melody = "B3:1/4 B4:1/4 C5:1/4 D5:1/8 Eb5:1/8",
     .chords = "1 B D", .previous = "B4:1/2 F5:3/16 D5:1/16", .start = "2"},
    {.clause = "FourRunFamily.HalfWithNext", .melody = "E4:1/8 C4:1/8 D4:1/8 E4:1/8",
     .chords = "1/2 E C", .next = "E4:1/2", .length = "1/2"},
    {.clause = "FourRunFamily.HalfWithPrevious", .melody = "C4:1/8 D4:1/8 E4:1/8 F4:1/8",
     .chords = "1/2 E C", .previous = "E4:1/4", .length = "1/2", .start = "1/2"},
    {.clause = "FourRunFamily.ReturnAfterLeapIn", .melody = "~F4:1/2 Eb4:1/8 D4:1/4 Eb4:1/8",
     .chords = "1 Eb", .previous = "Db5:1/8 ~Db5:1/4 G4:3/8", .next = "~Eb4:1/8 Eb4:3/8",
     .start = "2"},
    {.clause = "FourRunFamily.ReducedTurnIntoNext", .melody = "Bb4:1/2 A4:1/8 F4:1/4 F#4:1/8",
     .chords = "1 Bb F#", .next = "Ab4:1/4", .start = "3"},
    {.clause = "FourRunFamily.StepDownFourthDown", .melody = "A3:3/8 G3:1/8 D3:3/8 G3:1/8",
     .chords = "1 G D", .previous = "F4:1/4 ~F4:1/4", .next = "~G3:1/16 F4:3/16", .start = "2"},
    {.clause = "FourRunFamily.ThirdApproachNeighbour",
     .melody = "~E4:3/8 R:3/8 D4:1/16 C4:1/8 D4:1/16", .chords = "1 E C",
     .previous = "C4:1/8 G4:1/8", .start = "1"},
    {.clause = "FourRunFamily.ReturnRunOnBeats", .melody = "E4:1/8 D4:1/8 C4:1/4 D4:1/2",
     .chords = "1 D", .next = "E4:1/1"},
    {.clause = "FourRunFamily.HeldPitchHalf",
     .melody = "B4:1/8 C5:3/16 ~C5:1/4 Bb4:1/8 C5:3/16 D5:1/8", .chords = "1 C"},
    {.clause = "FourRunFamily.MelodyRhythm", .melody = "Ab2:3/16 Bb2:1/8 Ab2:1/4 G2:7/16",
     .chords = "1 Bb G", .previous = "C3:1/4", .tones = "Ab E", .start = "3"},
    {.clause = "FourRunFamily.LowerNeighbourIntoScale",
     .melody = "F#2:1/4 F#1:1/8 E1:3/16 F#1:1/4 Ab1:3/16", .chords = "1 F#",
     .previous = "Eb3:1/16 ~Eb3:7/16", .next = "Bb1:1/8 Ab2:1/8", .tones = "B F# Ab G",
     .start = "2"},
    {.clause = "FourRunFamily.ReturnRunAgainstPrevious",
     .melody = "Eb3:1/16 Db3:1/4 B2:1/8 Db3:3/16 Db3:3/8", .chords = "1 B", .previous = "F4:3/4",
     .next = "Eb3:1/2", .tones = "C", .start = "3"},
    {.clause = "FourRunFamily.FallingTurnHeldOn",
     .melody = "A3:1/4 Ab3:1/8 ~Ab3:1/16 F#3:3/8 A3:1/8 ~A3:1/16", .chords = "1 A",
     .next = "~A3:1/8 D3:1/8", .start = "2"},
    {.clause = "FourRunFamily.ReturningPitchOuterNotes", .melody = "D4:1/4 C4:1/8 Bb3:1/8 C4:1/2",
     .chords = "1 C", .next = "~C4:1/2 C4:1/4", .tones = "C", .start = "3"},
    {.clause = "FourRunFamily.NeighbourInDottedRhythm",
     .melody = "E4:1/4 Eb4:1/8 D4:1/8 Eb4:1/4 ~Eb4:1/4", .chords = "1/2 Eb | 1/2 Eb",
     .previous = "D5:1/16 A5:1/8 B5:1/16", .tones = "F E C", .start = "3"},
    {.clause = "FourRunFamily.LeapDownNeighbourHeldOn",
     .melody = "F#2:1/4 Db2:1/4 C2:3/16 R:1/8 Db2:3/16", .chords = "1 Db",
     .next = "~Db2:1/1 E2:1/4", .tones = "Eb G", .start = "3"},
    {.clause = "FourRunFamily.LowerNeighbourHeldOn", .melody = "C5:3/8 B4:1/4 C5:1/4 Db5:1/8",
     .chords = "1 C", .next = "~Db5:1/8 C5:1/16 ~C5:1/16", .start = "3"},
    {.clause = "FourRunFamily.ArpeggioThenStep", .melody = "A5:1/4 B5:1/8 Eb6:3/8 D6:1/4",
     .chords = "1/2 A B | 1/2 D", .tones = "B"},
    {.clause = "FourRunFamily.ScaleThenFourthTiedOn",
     .melody = "B3:1/8 B3:1/16 Db4:1/16 D4:3/16 A3:3/8 A3:3/16", .chords = "1 B D",
     .next = "~A3:1/4 A3:1/4"},
    {.clause = "FourRunFamily.StepLeapStepHalves", .melody = "C3:1/4 Db3:3/16 F3:3/16 Eb3:3/8",
     .chords = "1/2 C | 1/2 Eb"},
    {.clause = "FourRunFamily.NeighbourReturnLengths", .melody = "G3:3/8 Ab3:1/4 Bb3:1/4 Ab3:1/8",
     .chords = "1 G", .previous = "B3:1/4 G3:1/4", .next = "~Ab3:1/4 Ab3:1/4", .tones = "C",
     .start = "2"},
    {.clause = "FourRunFamily.ReturnThenStepsIntoNext", .melody = "F#5:3/8 C6:1/4 F#5:1/4 F5:1/8",
     .chords = "1 F#", .next = "Eb5:3/16 R:1/4 E5:1/16", .start = "3"},
    {.clause = "FourRunFamily.MiddleTone", .melody = "F#3:1/4 F3:1/4 E3:1/4 F3:1/16 F3:3/16",
     .chords = "1 F", .next = "~F3:1/4 F3:1/4 F3:1/4", .start = "2"},
    {.clause = "FourRunFamily.RisingNeighbourHeldOn", .melody = "F#5:3/16 G5:1/4 A5:1/2 G5:1/16",
     .chords = "1 F# A", .previous = "Bb5:3/4", .next = "~G5:1/4 C5:1/16 E5:1/8 E5:1/16",
     .start = "3"},
    {.clause = "FourRunFamily.ThirdLeap", .melody = "Bb3:1/4 D4:1/8 C4:1/8 B3:1/2",
     .chords = "1/2 Bb D | 1/2 B", .next = "~B3:1/4 B3:1/4", .tones = "C", .start = "3"},
    {.clause = "FourRunFamily.HalfReturnWithNext", .melody = "G4:1/8 C4:1/8 G4:1/8 A4:1/8",
     .chords = "1/2 A", .next = "A4:1/2", .length = "1/2"},
    {.clause = "FourRunFamily.HalfReturnWithPrevious", .melody = "G4:1/8 C4:1/8 G4:1/8 A4:1/8",
     .chords = "1/2 A", .previous = "G4:1/4", .next = "A4:1/2", .length = "1/2", .start = "1/2"},
    {.clause = "FourRunFamily.LongestOfLeapReturn", .melody = "G4:1/8 E4:1/4 R:1/4 G4:1/8 F#4:1/4",
     .chords = "1 G", .next = "~F#4:1/4 F#4:1/4 F#4:1/4", .tones = "C", .start = "2"},
    {.clause = "FourRunFamily.ReducedTiedOn", .melody = "D5:1/4 G4:1/8 A4:1/2 G4:1/8",
     .chords = "1 A", .previous = "B3:3/16 Eb4:1/16", .next = "~G4:1/2 D4:1/4"},
    {.clause = "FourRunFamily.FourthUpThirdsDown", .melody = "E4:1/8 C4:1/8 F4:1/2 D4:1/4",
     .chords = "1 C F", .previous = "G4:1/4 E4:1/4", .next = "B3:1/2 C4:1/2"},
    {.clause = "FourRunFamily.TurnAgainstNext", .melody = "F#2:1/4 E2:3/8 Ab2:3/16 F#2:3/16",
     .chords = "1 Ab", .previous = "E3:3/8 A2:1/8", .next = "Ab2:1/4", .tones = "G F#",
     .start = "3"},
    {.clause = "FourRunFamily.LongNoteCandidate", .melody = "E4:3/16 Ab4:1/1 G5:1/4 Ab5:1/16",
     .chords = "2 Ab", .meter = "3/4", .length = "2", .start = "1"},
    {.clause = "FourRunFamily.AssignedLeapPair", .melody = "Ab2:1/16 F#2:1/8 A2:1/8 Db3:1/16",
     .chords = "1/2 F# A", .next = "Db3:3/16", .meter = "3/4", .length = "1/2", .start = "3"},
    {.clause = "FourRunFamily.AssignedScaleRun", .melody = "E3:1/4 D3:3/16 C3:3/16 F#2:3/8",
     .chords = "1 E C"},
    {.clause = "FourRunFamily.AssignedLongFirstNote",
     .melody = "C3:3/8 ~C3:3/16 D3:1/4 E2:1/16 Ab2:1/8", .chords = "1 Ab",
     .previous = "G4:1/4 Ab3:1/4", .next = "Ab2:1/4"},
    {.clause = "FourRunFamily.TriadHeldOn", .melody = "F#3:1/8 Eb4:1/4 C5:1/4 E5:3/8",
     .chords = "1 F# Eb", .next = "~E5:1/4 E5:1/4"},
    {.clause = "FourRunFamily.ArpeggioStepDown",
     .melody = "C4:1/8 Eb4:1/8 Bb4:1/8 Bb4:1/4 Ab4:1/8 Ab5:1/4", .chords = "1 Ab", .tones = "F Bb",
     .start = "1"},
    {.clause = "FiveRunFamily.TurnOverHeldNext", .melody = "E4:1/8 D4:1/8 B3:1/8 E4:1/8 D4:1/2",
     .chords = "1 E", .next = "D4:1/2 D4:1/2"},
    {.clause = "FiveRunFamily.ThirdsZigzag", .melody = "Db4:1/4 E4:1/4 Db4:1/4 E4:3/16 Eb4:1/16",
     .chords = "1 Eb", .previous = "A3:1/4 F#4:3/16 A4:3/16 F#4:1/8", .tones = "Ab Eb",
     .start = "1"},
    {.clause = "FiveRunFamily.AlternationFigure",
     .melody = "E3:1/8 F#3:1/8 ~F#3:1/8 ~F#3:1/8 G3:1/4 F#3:1/8 G3:1/8", .chords = "1 F#",
     .previous = "E3:1/8 ~E3:1/16 ~E3:5/16", .next = "~G3:1/8 Ab3:1/8 A3:1/8 Bb3:1/8"},
    {.clause = "FiveRunFamily.DoubleNeighbour", .melody = "Eb4:1/4 Db4:1/4 C4:3/16 Db4:1/4 C4:1/16",
     .chords = "1 Eb C", .next = "~C4:3/4 A4:1/4", .tones = "E Eb", .start = "3"},
    {.clause = "FiveRunFamily.RiseFallLinkedHalves", .melody = "C4:1/8 D4:1/8 E4:1/8 B3:3/8 E4:1/4",
     .chords = "1/2 C E | 1/2 E B"},
    {.clause = "FiveRunFamily.RiseFallHalves", .melody = "C4:1/8 D4:1/8 E4:1/4 B3:1/4 E4:1/4",
     .chords = "1/2 C E | 1/2 E B"},
    {.clause = "FiveRunFamily.FallingRun", .melody = "E3:1/4 D3:3/16 C3:3/16 B2:1/4 Bb2:1/8",
     .chords = "1 E C"},
    {.clause = "FiveRunFamily.HalfWithNext", .melody = "E4:1/16 C4:1/16 D4:1/16 E4:1/16 F4:1/4",
     .chords = "1/2 E C", .next = "F4:1/2", .length = "1/2"},
    {.clause = "FiveRunFamily.HalfWithPrevious",
     .melody = "B3:1/8 ~B3:1/4 ~B3:1/4 G3:1/16 A3:1/8 B3:1/16 Ab3:1/8", .chords = "1/2 B | 1/2 B G",
     .tones = "F", .start = "3"},
    {.clause = "FiveRunFamily.ThirdBelowThenSteps",
     .melody = "F5:1/8 D5:1/8 E5:1/16 R:1/16 F5:1/8 R:1/8 F#5:3/8", .chords = "1 F D",
     .previous = "E4:1/4", .next = "~F#5:1/8 A5:1/8", .start = "3"},
    {.clause = "FiveRunFamily.NeighbourFiveNotes",
     .melody = "G3:1/8 F#3:1/4 E3:1/4 Eb3:3/16 E3:3/16", .chords = "1 G Eb",
     .next = "E3:1/4 E3:1/4", .start = "2"},
    {.clause = "FiveRunFamily.TurnOnLateBeats",
     .melody = "B3:1/16 Bb3:1/8 Ab3:3/16 ~Ab3:1/8 Bb3:3/8 B3:1/8", .chords = "1 Bb",
     .previous = "G3:1/8 ~G3:1/8 Eb3:1/16 D3:1/8 ~D3:1/4 E3:1/16", .start = "1"},
    {.clause = "FiveRunFamily.LowerNeighbourRun", .melody = "Db3:1/8 B2:3/8 Db3:1/8 D3:1/4 E3:1/8",
     .chords = "1 Db", .previous = "F4:1/8 R:1/8", .next = "E3:1/4", .tones = "C", .start = "3"},
    {.clause = "FiveRunFamily.WholeToneFall", .melody = "E4:1/8 D4:1/8 C4:1/8 D4:1/8 C4:1/4",
     .chords = "3/4 D", .next = "C4:1/2 E4:1/4", .length = "3/4"},
    {.clause = "FiveRunFamily.FifthDownTriad", .melody = "E4:1/16 A3:1/4 B3:1/4 C4:1/8 D4:5/16",
     .chords = "1 E A C", .previous = "D4:1/2 R:1/4", .tones = "B", .start = "1"},
    {.clause = "FiveRunFamily.UpperNeighbourLeaps",
     .melody = "Db3:1/8 R:1/8 Db2:1/4 Eb2:1/16 Db2:3/16 Bb1:1/8 F#1:1/8", .chords = "1 Db",
     .next = "~F#1:1/4 F2:1/2", .tones = "C"},
    {.clause = "FiveRunFamily.NeighbourThenThird",
     .melody = "Ab2:1/8 Bb2:3/16 Ab2:1/8 F#2:1/8 Eb2:3/16 R:1/8 R:1/8", .chords = "1 Bb F# Eb",
     .previous = "F3:1/16 ~F3:1/8 G3:3/16 R:1/8", .tones = "F# A", .start = "1"},
    {.clause = "FiveRunFamily.SemitoneTurnHalves", .melody = "E4:1/4 F4:1/16 E4:1/16 D4:1/8 C4:1/2",
     .chords = "1/2 E | 1/2 C", .next = "C4:1/4 E4:1/4"},
    {.clause = "FiveRunFamily.TurnToSemitone",
     .melody = "C3:1/8 C3:1/8 D3:1/8 C3:1/8 Bb2:1/8 A2:3/8", .chords = "1 C",
     .previous = "Eb3:1/8 E3:1/8", .next = "~A2:1/8 F2:1/8", .tones = "Ab D E"},
    {.clause = "FiveRunFamily.NeighbourFigure",
     .melody = "Ab3:1/16 F#3:1/4 Ab3:1/8 Bb3:1/8 C4:1/8 R:1/8 R:3/16", .chords = "1 Ab",
     .start = "3"},
    {.clause = "FiveRunFamily.LongNoteCandidate",
     .melody = "Bb4:1/4 D5:1/4 Eb5:3/16 G5:1/4 G5:1/1 B5:1/16", .chords = "2 G",
     .next = "~B5:1/2 D6:1/4", .length = "2"},
    {.clause = "FiveRunFamily.ThreeNameCandidate",
     .melody = "Db3:1/8 Eb3:1/4 F3:1/16 Eb3:1/4 Db3:5/16", .chords = "1 Db F",
     .next = "D2:1/8 D3:1/4 A3:3/16 ~A3:3/16"},
    {.clause = "FiveRunFamily.AssignedLeap", .melody = "B2:1/8 A2:1/4 B2:1/4 Bb2:1/4 Db2:1/8",
     .chords = "1 B", .next = "Db2:1/2 Db2:1/4"},
    {.clause = "FiveRunFamily.StepThenLeapNames", .melody = "~C4:1/8 Bb3:1/8 C4:1/4 Db4:1/4 C4:1/4",
     .chords = "1 Bb Db", .previous = "D4:1/4", .next = "~C4:1/4 Ab3:1/2", .start = "2"},
    {.clause = "FiveRunFamily.SplitHalfNeighbour",
     .melody = "F#4:1/16 R:1/8 D4:1/8 A3:1/16 R:1/8 B3:1/8 E4:1/8 F#4:1/16 E4:1/8 F#4:1/16",
     .chords = "1/2 D | 1/2 F#", .next = "~F#4:1/16 Eb4:1/8 C4:1/16", .tones = "A", .start = "1"},
    {.clause = "SixRunFamily.TurnFigure", .melody = "F3:1/8 E3:1/8 F3:1/8 F#3:1/8 G3:1/8 Ab3:1/8",
     .chords = "1 F", .previous = "Bb2:1/4 A2:1/4 A2:1/16", .tones = "C", .meter = "3/4",
     .start = "2"},
    {.clause = "SixRunFamily.EvenRun",
     .melody = "F3:1/8 E3:1/8 D3:1/8 E3:1/16 ~E3:1/16 F3:1/8 F#3:1/8", .chords = "2/3 F D | 1/3 F",
     .meter = "3/4", .start = "1"},
    {.clause = "SixRunFamily.RhythmPattern", .melody = "C4:1/8 D4:1/8 E4:1/8 F4:1/8 E4:1/4 D4:1/4",
     .chords = "1/2 C E | 1/2 D", .next = "C4:1/2"},
    {.clause = "SixRunFamily.SortedThree",
     .melody = "F#4:1/2 C5:3/8 Ab4:1/4 F#4:1/4 Ab4:1/2 F#4:1/8", .chords = "2 C",
     .next = "F#4:1/4 F#4:1/4", .tones = "C", .length = "2"},
    {.clause = "SixRunFamily.ReversedTail",
     .melody = "~F3:1/2 Eb3:1/4 D3:1/4 Eb3:3/16 F3:1/2 Db3:3/16 Db3:1/8", .chords = "2 F D",
     .previous = "Bb2:1/2", .next = "~Db3:1/4 Db3:1/4 Db3:1/4", .length = "2", .start = "2"},
    {.clause = "SixRunFamily.SixRunHalfSplit",
     .melody = "C3:1/4 Eb2:1/16 G2:1/16 Bb1:1/16 D2:1/16 C2:1/2", .chords = "1/2 C | 1/2 C"},
    {.clause = "SevenRunFamily.RiseFallLinkedHalves",
     .melody = "Db4:1/8 D4:1/8 E4:1/8 B3:1/8 ~B3:1/8 Db4:1/8 D4:1/8 E4:1/8",
     .chords = "1/2 Db E | 1/2 E B"},
    {.clause = "SevenRunFamily.RiseFallHalves",
     .melody = "C4:1/8 D4:1/8 E4:1/4 R:1/16 B3:1/16 Db4:1/8 D4:1/8 E4:1/8",
     .chords = "1/2 C E | 1/2 E B"},
    {.clause = "SevenRunFamily.ManyNoteFields",
     .melody = "G3:1/8 ~G3:1/8 R:1/8 A3:1/4 B3:1/8 C4:3/8 ~C4:1/4 ~C4:1/8 B3:1/8 A3:1/8 "
       "~A3:1/8 G3:1/8",
     .chords = "2 G C", .next = "~G3:1/16 F#3:1/8 R:1/16 Ab3:1/4", .tones = "Bb D Db",
     .length = "2", .start = "1"},
    {.clause = "SevenRunFamily.SortedThree",
     .melody = "Db4:3/16 Bb3:1/8 Ab3:1/16 Bb3:3/16 Db4:1/16 ~Db4:1/8 Bb3:1/8 Ab3:1/8",
     .chords = "1 Db", .previous = "Eb4:1/16 B3:1/16 A3:1/8 Ab3:1/8 A3:1/8",
     .next = "A3:1/8 Bb3:1/8", .start = "1"},
    {.clause = "EightRunFamily.EighthsAlternating",
     .melody = "Eb5:1/8 A5:1/8 Eb6:1/8 A5:1/8 Eb6:1/8 A5:1/8 Eb6:1/8 A5:1/8", .chords = "1 Eb",
     .next = "~A5:1/8 Eb6:1/8", .tones = "C"},
    {.clause = "EightRunFamily.EighthsSteppedPairs",
     .melody = "C4:1/8 D4:1/8 A4:1/8 B4:1/8 C4:1/8 D4:1/8 A4:1/8 B4:1/8",
     .chords = "1/2 C D B | 1/2 D B"},
    {.clause = "EightRunFamily.SortedThree",
     .melody = "C4:1/8 D4:1/8 G4:1/8 D4:1/8 C4:1/8 D4:1/8 G4:1/8 D4:1/8", .chords = "1 G"},
    {.clause = "EightRunFamily.ReversedTail",
     .melody = "Db5:1/8 B4:1/8 Bb4:1/8 Ab4:1/16 Bb4:1/8 B4:1/16 Db5:1/8 ~Db5:1/8 Ab5:1/8",
     .chords = "1 Db Ab", .previous = "B4:3/16 ~B4:1/16 E5:3/8 R:1/16 Eb5:1/16",
     .next = "~Ab5:3/8 G5:1/4", .start = "3"},
    {.clause = "EightRunFamily.EvenRun",
     .melody = "C4:3/32 D4:3/32 E4:3/32 F4:3/32 G4:3/32 F4:3/32 E4:3/32 D4:3/32",
     .chords = "1/2 C F | 1/2 G D", .meter = "3/4"},
    {.clause = "NineRunFamily.ManyNoteFields",
     .melody = "C4:1/8 D4:1/8 E4:1/8 F4:1/8 G4:1/8 F4:1/8 E4:1/8 D4:1/16 C4:1/16",
     .chords = "1 C G"},
    {.clause = "TenRunFamily.ScaleReturnHeldOn",
     .melody = "C4:1/4 D4:1/4 E4:1/4 F4:1/4 G4:1/8 F4:1/8 E4:1/8 D4:1/8 C4:1/4 D4:1/4",
     .chords = "2 C G", .next = "~D4:1/4 E4:1/4 F4:1/2", .length = "2"},
    {.clause = "OtherCountFamily.RunsAsChord", .melody = "C3:1/4 C3:1/4 C3:1/4 C3:1/4",
     .chords = "1 C"},
    {.clause = "FallbackFamily.FallbackStepIntoNext", .melody = "B2:1/4 B2:1/4 Bb2:3/8 A2:1/8",
     .chords = "1 A", .next = "B2:1/4 Eb3:1/4", .start = "2"},
    {.clause = "FallbackFamily.FallbackStepFromPrevious",
     .melody = "Ab3:1/4 G4:1/4 Eb4:3/16 Eb4:1/16", .chords = "1 Eb G",
     .previous = "G3:1/8 F#3:7/16", .tones = "C", .meter = "3/4", .start = "2"},
    {.clause = "FallbackFamily.FallbackNeighbourIntoNext",
     .melody = "C3:1/4 Bb2:1/16 C3:1/8 D3:1/4 Db3:5/16", .chords = "1 Db",
     .next = "~Db3:3/4 D3:1/4"},
    {.clause = "FallbackFamily.FallbackNeighbourFromPrevious",
     .melody = "~E3:1/8 D3:1/8 Bb2:1/8 Ab2:1/2 Db3:1/8", .chords = "1 D",
     .previous = "Eb3:1/2 D3:1/8 E3:1/8", .next = "B2:1/2 F#2:1/8 ~F#2:1/8", .tones = "B Ab Db",
     .start = "1"},
    {.clause = "FallbackFamily.FallbackNeighbourWindow",
     .melody = "~Eb3:1/16 ~Eb3:1/8 ~Eb3:1/8 E3:1/16 Eb3:1/4 D3:1/8 Eb3:1/16 ~Eb3:1/16 D3:1/8",
     .chords = "1/2 Eb | 1/2 Eb", .previous = "F3:1/8 Db3:1/8", .start = "2"},
    {.clause = "ReducedSegmentRules.ReducedGridRule", .melody = "C3:1/4 Db2:1/4 F2:1/4 F#2:1/4",
     .chords = "1/2 Db | 1/2 F"},
    {.clause = "ReducedSegmentRules.ReducedLeapFigureRule",
     .melody = "C4:1/4 Eb4:1/8 Ab3:1/8 Db4:1/4", .chords = "1 C Eb", .next = "~C4:1/2 C4:1/4",
     .meter = "3/4"},
};

}  // namespace

TEST(ClauseTable, EveryClauseChoosesItsChordThroughTheEntry)
{
  // The expectations in the loop are of the EXPECT kind, which do not end the test, so one run
  // reports all failing rows instead of just the first.
  for (const ClauseRow& row : kRows) {
    // All rows share the same two expectation lines, so a failure message alone would not tell
    // which row it belongs to. The scoped trace adds clause and melody to each failure raised in
    // this pass, including the one from PitchClass.
    SCOPED_TRACE(std::string(row.clause) + ": " + row.melody);
    // The trace is not handed to the call, so it has to exist before Run and stay alive until it
    // is queried below. Making it inside the loop gives each row its own object, so that a clause
    // seen in an earlier row is not what the check relies on.
    RuleTrace trace;
    // Chords returns a std::string, so this compares characters and not the pointer held in the
    // row. The comparison covers lengths, tone order and the split into records at once: "1/2 C |
    // 1/2 C" is not the same as "1 C".
    EXPECT_EQ(Chords(CallOf(row).Run()), row.chords);
    // The chords alone do not identify a clause, as many rows expect the same text, such as "1 C".
    // The check asks whether the clause is in the trace, not whether it is the only one, because
    // one call can pass through several: the melody C3 Ab2 E2 Bb2 stands in the rows of both
    // RuleMainAlternatives.Split and SegmentSplitRule.HalfSplitChordPair. On failure the list of
    // fired clauses shows which path was taken instead.
    EXPECT_TRUE(trace.Contains(row.clause)) << ::testing::PrintToString(trace.Fired());
  }
}

}  // namespace chordrules
