// Choosers and outline rules of the four-pitch figures, pinned on their edge cases.
#include <gtest/gtest.h>

#include "chordrules/internal/RuleTypes.h"
#include "chordrules/internal/TermList.h"
#include "chordrules/rules/FourPitchOutlineRules.h"
#include "chordrules/rules/FourRunChoosers.h"
#include "chordrules/rules/FourRunGridClauses.h"
#include "chordrules/rules/FourRunToneChecks.h"
#include "chordrules/rules/GridRunChoice.h"

namespace chordrules {

namespace {

// Builds a note list in octave 4 by appending one 24-tick note per name, with flag 0, so two names
// C and D give "[[0,[C,4],24],[0,[D,4],24]]". The eight names passed below make 8 * 24 = 192
// ticks, which is the span length handed to the rules; a shorter list would no longer match it.
Term Eighths(std::initializer_list<const char*> names)
{
  Term notes = "[]";
  for (const char* n : names) {
    notes = Appended(notes, Fmt("[0,[%s,4],24]", n));
  }
  return notes;
}

}  // namespace

TEST(FourPitchOutlineRules, QuartersAndEighthsOfTheOutline)
{
  struct Case {
    const char* what;
    Term current;
    Term record;
    const char* out;
  };
  // The quarters row has a filled record, while the eighths rows pass one of four empty lists, so
  // their chords come from the notes. In the last row e5 and e8 are both G as well, yet one
  // 192-tick chord comes out instead of two halves, so e1 = e4 takes precedence over e5 = e8. That
  // chord also holds G twice: repeated tones are not removed.
  const Case cases[] = {
      {"four quarters: the lower of each pair", "[[0,[E,4],48],[0,[C,4],48],[0,[F,4],48],[0,[D,4],48]]",
       "[[48,48,48,48],[4,4],[[E,4],[C,4],[F,4],[D,4]],[[E,4],[C,4],[F,4],[D,4]]]",
       "[[96,[[C,4]]],[96,[[D,4]]]]"},
      {"eighths, e5 = e8", Eighths({"C", "D", "E", "F", "G", "A", "B", "G"}), "[[],[],[],[]]",
       "[[96,[[C,4],[E,4],[F,4]]],[96,[[G,4],[B,4]]]]"},
      {"eighths, e6 = e8", Eighths({"C", "D", "E", "F", "G", "A", "B", "A"}), "[[],[],[],[]]",
       "[[96,[[C,4],[E,4],[F,4]]],[96,[[A,4]]]]"},
      {"eighths, e1 = e4", Eighths({"C", "D", "E", "C", "G", "A", "B", "G"}), "[[],[],[],[]]",
       "[[192,[[C,4],[E,4],[G,4],[G,4]]]]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Term out;
    // ASSERT leaves the whole test at the first row that fails, so out is compared only after a
    // success.
    ASSERT_TRUE(FourPitchOutlineRules(c.current, c.current, 192, c.record, out));
    EXPECT_EQ(out, c.out);
  }
  // C4 to B4 is eleven semitones, a seventh. In C, E, G the distances are 4, 3 and 7, neither a
  // second nor a seventh.
  EXPECT_TRUE(PitchListHasSecondOrSeventh("[[C,4],[E,4],[B,4]]"));
  EXPECT_FALSE(PitchListHasSecondOrSeventh("[[C,4],[E,4],[G,4]]"));
  // Entries of the first list that occur in the second are kept with their repeats: C4 stands once
  // in the second list but comes out twice.
  EXPECT_EQ(TermListCommon("[[C,4],[E,4],[C,4]]", "[[C,4],[G,4]]"), "[[C,4],[C,4]]");
}

TEST(FourRunChoosers, ShapesAndHalves)
{
  // E to C is a leap of four semitones, then C, D, E moves by steps of two. With F as the last
  // pitch, D to F is three semitones and the shape fails.
  EXPECT_TRUE(LeapThenStepsTest("[[E,4],[C,4],[D,4],[E,4]]"));
  EXPECT_FALSE(LeapThenStepsTest("[[E,4],[C,4],[D,4],[F,4]]"));
  // 999 stands for a pitch that is not in the list, so a caller must tell it apart from a real
  // onset. D4 in the next check begins after the 48 ticks of C4.
  EXPECT_EQ(PitchFirstOnset("[G,4]", "[[0,[C,4],48]]"), 999);
  EXPECT_EQ(PitchFirstOnset("[D,4]", "[[0,[C,4],48],[0,[D,4],48]]"), 48);
  // On a tie the earlier pair wins: b and c both have 96. When no value is above zero, as in the
  // next check, the result is the empty list and not the first pair.
  EXPECT_EQ(PairListFirstMax("[[a,48],[b,96],[c,96]]"), "[b,96]");
  EXPECT_EQ(PairListFirstMax("[[a,0],[b,0]]"), "[]");
  // The pair asked about is counted too: b and c both carry 96, which makes 2.
  EXPECT_EQ(PairListCountOfSecond("[b,96]", "[[a,48],[b,96],[c,96]]"), 2);
  // The four pitches stay the same for the rest of this test while current is replaced, so a later
  // result can mix tones of the notes with tones of the shape.
  FourRunShape s{"[C,4]", "[E,4]", "[D,4]", "[G,4]",
                 "[[0,[C,4],48],[0,[E,4],48],[0,[D,4],48],[0,[G,4],48]]", "[]", 192};
  Term out;
  EXPECT_FALSE(HalfMeasureChoice(s, out));  // each half holds two notes of equal length
  // Now the halves are uneven inside: 72 + 24 and 24 + 72. The longer note of each half wins, C in
  // the first and G in the second.
  s.current = "[[0,[C,4],72],[0,[E,4],24],[0,[D,4],24],[0,[G,4],72]]";
  EXPECT_TRUE(HalfMeasureChoice(s, out));
  EXPECT_EQ(out, "[[96,[[C,4]]],[96,[[G,4]]]]");
  // The chords left in out by the call before are replaced, not extended.
  OuterNoteChoice(s, 48, 48, out);
  EXPECT_EQ(out, "[[96,[[C,4],[D,4]]],[96,[[E,4]]]]");
  // The notes hold just a rest and E4, so the G4 in the expected chord can come only from the
  // shape's own pitches.
  s.current = "[[0,[R,0],48],[0,[E,4],48]]";
  EXPECT_EQ(LeadingRestChoice(s), "[[E,4],[G,4]]");
  // C4 fills the first 96 ticks and the rest opens the second half. The opening tone serves both
  // halves, and E, D and G are passed over.
  s.current = "[[0,[C,4],96],[0,[R,0],24],[0,[E,4],24],[0,[D,4],24],[0,[G,4],24]]";
  EXPECT_TRUE(MelodyRhythmChoice(s, out));
  EXPECT_EQ(out, "[[96,[[C,4]]],[96,[[C,4]]]]");
}

TEST(FourRunToneChecks, LengthsMiddleTonesAndCandidates)
{
  Term tones;
  // D4 lasts 96 ticks, half of the 192-tick span, and its neighbours 48 each. It occurs twice in
  // the pitch list but once in the tones.
  EXPECT_TRUE(NoteLengthChoice("[[0,[C,4],48],[0,[D,4],96],[0,[E,4],48]]",
                               "[[0,[C,4],48],[0,[D,4],96],[0,[E,4],48]]",
                               "[[C,4],[D,4],[E,4],[D,4]]", 192, "[]", tones));
  EXPECT_EQ(tones, "[[D,4]]");
  // C, D, E moves on without coming back. E, D, C, D in the next check leaves D for C and returns
  // to it.
  EXPECT_FALSE(NeighbourReturnTest(3, "[[C,4],[D,4],[E,4]]"));
  EXPECT_TRUE(NeighbourReturnTest(4, "[[E,4],[D,4],[C,4],[D,4]]"));
  Term out;
  // The two calls differ only in the third argument: 0 fails and 96 succeeds. The chord then lasts
  // 144 ticks, the last length passed, and holds the middle pitch D4.
  EXPECT_FALSE(MiddleToneChoice("[[E,4],[D,4],[C,4]]", "[]", 0, 48, 144, out));
  EXPECT_TRUE(MiddleToneChoice("[[E,4],[D,4],[C,4]]", "[]", 96, 48, 144, out));
  EXPECT_EQ(out, "[[144,[[D,4]]]]");
  Term cand;
  // Lengths and pitches run in parallel. The first length above 48 is 96 in second place, which
  // selects E4.
  EXPECT_TRUE(FirstNoteLongerThan(48, "[24,96,48]", "[[C,4],[E,4],[G,4]]", cand));
  EXPECT_EQ(cand, "[E,4]");
  // The comparison is strict, so 96 does not exceed 96. A failed search also empties cand, and the
  // E4 found before is gone.
  EXPECT_FALSE(FirstNoteLongerThan(96, "[24,96,48]", "[[C,4],[E,4],[G,4]]", cand));
  EXPECT_EQ(cand, "[]");
  // A one-tone proposal whose candidate opens the melody falls to the last choice.
  HeldToneCheck("[C,4]", "[[0,[C,4],96],[0,[E,4],96]]", 192, "[[192,[[E,4]]]]", out);
  EXPECT_EQ(out, "[[192,[[C,4]]]]");
  // A proposal of two chords passes through unchanged, although its first chord is the opening
  // pitch C4 alone.
  HeldToneCheck("[C,4]", "[[0,[C,4],96]]", 192, "[[96,[[C,4]]],[96,[[E,4]]]]", out);
  EXPECT_EQ(out, "[[96,[[C,4]]],[96,[[E,4]]]]");
}

TEST(FourRunToneChecks, AFourthWhoseLowerToneHasItsFifthInTheMelodyKeepsThatTone)
{
  const Term fourth = "[[192,[[G,4],[C,5]]]]";
  Term out;
  // D5 lies seven semitones above G4, the lower tone of the chord, so C5 is dropped.
  FourthChordCheck("[[0,[G,4],96],[0,[D,5],96]]", 192, fourth, out);
  EXPECT_EQ(out, "[[192,[[G,4]]]]");
  // G4 itself does not sound in this melody; C4 alone is enough to keep it.
  FourthChordCheck("[[0,[C,4],96],[0,[A,4],96]]", 192, fourth, out);
  EXPECT_EQ(out, "[[192,[[G,4]]]]") << "C4 lies a fifth below G4";
  // E5 is nine semitones above G4, so no fifth backs the lower tone and the chord stays whole.
  FourthChordCheck("[[0,[G,4],96],[0,[E,5],96]]", 192, fourth, out);
  EXPECT_EQ(out, fourth);
  // The order of the tones matters. C5 now stands first, and its fifths would be G5 and F4; the D5
  // that decided the first check no longer counts.
  FourthChordCheck("[[0,[G,4],96],[0,[D,5],96]]", 192, "[[192,[[C,5],[G,4]]]]", out);
  EXPECT_EQ(out, "[[192,[[C,5],[G,4]]]]") << "no pitch a fifth from C5";
  FourthChordCheck("[[0,[G,4],96],[0,[D,5],96]]", 192, "[[192,[[G,4],[B,4]]]]", out);
  EXPECT_EQ(out, "[[192,[[G,4],[B,4]]]]") << "a third stays";
}

TEST(GridRunChoice, RunKindsAndTheSixAlternatives)
{
  // The result is the number of the clause that applies, or 0 for none. With 4 and 2 in front, a
  // third argument of 1 gives clause 1 and a third argument of 5 gives 0.
  EXPECT_EQ(RuleThreeClauseChoice(4, 2, 1), 1);
  EXPECT_EQ(RuleThreeClauseChoice(2, 1, 5), 2);
  EXPECT_EQ(RuleThreeClauseChoice(2, 2, 2), 0);
  EXPECT_EQ(RuleThreeClauseChoice(4, 2, 5), 0);

  struct Case {
    const char* what;
    int length;
    Term current;
    Term grid;
    const char* out;  ///< null: no alternative applies
  };
  // Grid of four quarters for the rows of alternatives 1 and 2 and for the 144-tick row; the other
  // rows pass an empty grid.
  const Term longGrid = "[[0,[C,4],48],[0,[D,4],48],[0,[F,4],48],[0,[G,4],48]]";
  // In alternative 1 the first interval decides the partner of C: the step C to D skips on to F,
  // the leap C to E takes E. In alternative 2 the run of eighths gives its first and third notes.
  // In alternative 6 the opening notes of the halves count: C and G are seven semitones apart and
  // pass, C and D are two apart and fail.
  const Case cases[] = {
      {"1: three quarters, a step first", 192, "[[0,[C,4],48],[0,[D,4],48],[0,[F,4],48],[0,[G,4],48]]", longGrid,
       "[[192,[[C,4],[F,4]]]]"},
      {"1: three quarters, a leap first", 192, "[[0,[C,4],48],[0,[E,4],48],[0,[F,4],48],[0,[G,4],48]]", longGrid,
       "[[192,[[C,4],[E,4]]]]"},
      {"2: a half note, then eighths", 192, "[[0,[G,4],96],[0,[A,4],24],[0,[B,4],24],[0,[C,5],24],[0,[D,5],24]]",
       longGrid, "[[96,[[G,4]]],[96,[[A,4],[C,5]]]]"},
      {"2: eighths, then a half note", 192, "[[0,[A,4],24],[0,[B,4],24],[0,[C,5],24],[0,[D,5],24],[0,[G,4],96]]",
       longGrid, "[[96,[[A,4],[C,5]]],[96,[[G,4]]]]"},
      {"3: a leading rest", 192, "[[0,[R,0],48],[0,[E,4],48],[0,[G,4],48],[0,[A,4],48]]", "[]",
       "[[192,[[E,4],[A,4]]]]"},
      {"3: the second half holds one pitch", 192, "[[0,[R,0],48],[0,[E,4],48],[0,[G,4],48],[0,[G,4],48]]", "[]",
       "[[192,[[E,4],[]]]]"},
      {"4: quarters a fifth apart", 96, "[[0,[C,4],48],[0,[G,4],48]]", "[]", "[[96,[[C,4]]]]"},
      {"4: quarters a third apart", 96, "[[0,[C,4],48],[0,[E,4],48]]", "[]", "[[96,[[C,4],[E,4]]]]"},
      {"4: a step, then no wider sounding pair", 96, "[[0,[C,4],48],[0,[D,4],48]]", "[]", nullptr},
      {"5: down in the first half, up in the second", 192,
       "[[0,[E,4],24],[0,[D,4],24],[0,[C,4],48],[0,[G,4],24],[0,[A,4],72]]", "[]", "[[96,[[E,4]]],[96,[[G,4]]]]"},
      {"6: halves opening a leap apart", 192, "[[0,[C,4],72],[0,[D,4],24],[0,[G,4],72],[0,[F,4],24]]", "[]",
       "[[192,[[C,4],[G,4]]]]"},
      {"6 fails: halves opening a step apart", 192, "[[0,[C,4],72],[0,[E,4],24],[0,[D,4],72],[0,[G,4],24]]", "[]",
       nullptr},
      {"144 ticks without three quarters", 144, "[[0,[C,4],96],[0,[D,4],48]]", longGrid, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The marker shows whether out was written: when no alternative applies, the caller's term
    // must keep its old value.
    Term out = "untouched";
    EXPECT_EQ(GridRunChoice(c.current, c.length, c.grid, out), c.out != nullptr);
    EXPECT_EQ(out, c.out ? c.out : "untouched");
  }
}

TEST(FourRunGridClauses, EachJudgesTheReducedSpanOnTheQuarterGrid)
{
  using ClauseFn = bool (*)(const FamilyArgs&, Term&);
  struct Case {
    const char* what;
    ClauseFn clause;
    Term notes;
    const char* out;  ///< null: the clause fails
  };
  // In the first row B3 lies between two C4s and is flattened, so C, D, A remain. The scale run
  // must keep one direction: C#, D, A rises and gives its ends, while D, G, E turns back. The long
  // first note must exceed half the span: 120 of 192 ticks passes, exactly 96 fails.
  const Case cases[] = {
      {"leap pair: B3 reduced away leaves C4, D4, A4; the melody's rules keep C4 with D4",
       FourRunAssignedLeapPair, "[[0,[C,4],48],[0,[B,3],24],[0,[C,4],24],[0,[D,4],48],[0,[A,4],48]]",
       "[[192,[[C,4],[D,4]]]]"},
      {"leap pair: four pitches stay four", FourRunAssignedLeapPair,
       "[[0,[C,4],48],[0,[D,4],48],[0,[G,4],48],[0,[A,4],48]]", nullptr},
      {"scale run: a half note, then a run that leaps", FourRunAssignedScaleRun,
       "[[0,[C,4],96],[0,[C#,4],24],[0,[D,4],24],[0,[A,4],48]]", "[[96,[[C,4]]],[96,[[C#,4],[A,4]]]]"},
      {"scale run: the run turns", FourRunAssignedScaleRun, "[[0,[C,4],48],[0,[D,4],48],[0,[G,4],48],[0,[E,4],48]]",
       nullptr},
      {"long first note: its step's upper tone and that tone's best partner", FourRunAssignedLongFirstNote,
       "[[0,[D,4],120],[0,[E,4],24],[0,[A,4],24],[0,[C,5],24]]", "[[192,[[E,4],[A,4]]]]"},
      {"long first note: a first note of half the span", FourRunAssignedLongFirstNote,
       "[[0,[D,4],96],[0,[E,4],32],[0,[A,4],32],[0,[C,5],32]]", nullptr},
  };
  const Term next = "[[0,[R,0],192]]";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The notes and the following bar of rest are each passed in two places, so both forms of the
    // music that the arguments carry are the same here.
    const FamilyArgs args = MakeFamilyArgs("[]", c.notes, next, "[[0,[R,0],48],1]", "(4/4)", "[]", c.notes, next, "[]");
    Term out = "untouched";
    EXPECT_EQ(c.clause(args, out), c.out != nullptr);
    EXPECT_EQ(out, c.out ? c.out : "untouched");
  }
}

}  // namespace chordrules
