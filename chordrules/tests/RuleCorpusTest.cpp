// A small corpus of segments through the entry: each pins the result and the clause that fired.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "chordrules/RuleTrace.h"
#include "chordrules/rules/Families.h"
#include "chordrules/tests/CanonetCall.h"

namespace chordrules {

namespace {

// Feeds short note segments to CanonetCall::Run as integer lists and compares the whole answer,
// together with the clause names that a RuleTrace recorded on the way. RuleCorpusBoxes turns Box
// rows into those lists, and the table test runs each Segment under a trace of its own, which has
// to exist before Run because clauses are recorded only while a trace is there. One test passes
// the entry by and hands text terms straight to ReducedSegmentAlternative. The last two check that
// tracing leaves the result alone and that one call leaves nothing behind for the next.
struct Box {
  int32_t pitch;
  // Length as a fraction of a whole note, not of the bar: in three-four the boxes of a full bar
  // add up to 3/4. With 192 ticks to the whole note, 5/8 is the 120 and 3/8 the 72 named in the
  // first corpus row.
  int32_t numerator;
  int32_t denominator;
  // Left at 0 for the boxes of the current segment. Rows whose last note is held on give the first
  // box of next the same pitch and position 3.
  int32_t position = 0;
};

// The list starts with its own total length, followed by five integers per box: a number counted
// from 1, pitch, numerator, denominator and position. Two boxes give 11 integers, and no boxes
// give just {1}.
std::vector<int32_t> RuleCorpusBoxes(std::initializer_list<Box> boxes)
{
  std::vector<int32_t> list = {1};
  for (const Box& b : boxes) {
    // The box number comes from the size before the insert: 1 / 5 + 1 = 1 for the first box, 6 / 5
    // + 1 = 2 for the second. This holds only while each box adds exactly five integers and the
    // length slot is already in place.
    list.insert(list.end(), {static_cast<int32_t>(list.size() / 5 + 1), b.pitch, b.numerator,
                             b.denominator, b.position});
  }
  // The 1 put in at the start only kept the slot; the true length is known once the boxes are in.
  list[0] = static_cast<int32_t>(list.size());
  return list;
}

// MIDI numbers of the pitch terms the rules print: [C,4] is 72.
constexpr int32_t Ab3 = 68, B3 = 71, C4 = 72, Db4 = 73, D4 = 74, Eb4 = 75, E4 = 76, F4 = 77,
                  G4 = 79, A4 = 81, Bb3 = 70, C5 = 84;
// Lies above the MIDI range of 0 to 127, so it cannot be mistaken for a note.
constexpr int32_t Rest = 255;

struct Segment {
  const char* what;
  CanonetCall call;
  // Total length, number of chords, then per chord 13, onset and duration as fractions counted in
  // bars, the number of tones and the tones, with C as 0. So {16, 2, 13, 0, 1, 1, 2, 1, 0, 13, 1,
  // 2, 1, 2, 1, 11} is C for the first half bar and B for the second. In the rest chord the only
  // tone is 13. A changed expectation must keep the leading length in step with the list.
  std::vector<int32_t> result;
  // Written as rule set, dot, clause name, the form in which the trace records it; renaming either
  // in the rules breaks the match here.
  const char* clause;
};

}  // namespace

TEST(RuleCorpus, EachSegmentGetsItsChordsFromItsClause)
{
  // A row that sets no meter or length runs with CanonetCall's defaults. Those two fields carry
  // their own length in front as the boxes do, so .meter = {3, 3, 4} is three-four and .length =
  // {3, 2, 1} is two bars. The two ten-run rows use the same pitches: spread over two bars they
  // get one chord, while at half the note values in one bar they are split into two.
  const Segment corpus[] = {
      {"two runs: held neighbour note (C4 120, D4 72, next C4 C5)",
       CanonetCall{.current = RuleCorpusBoxes({{C4, 5, 8}, {D4, 3, 8}}),
                   .next = RuleCorpusBoxes({{C4, 1, 2}, {C5, 1, 2}})},
       {9, 1, 13, 0, 1, 1, 1, 1, 0}, "TwoRunFamily.HeldNeighbourNote"},
      {"two runs: two half notes leading on (E4 D4, next C4)",
       CanonetCall{.current = RuleCorpusBoxes({{E4, 1, 2}, {D4, 1, 2}}),
                   .next = RuleCorpusBoxes({{C4, 1, 2}, {G4, 1, 2}})},
       {9, 1, 13, 0, 1, 1, 1, 1, 2}, "TwoRunFamily.TwoHalfNotesLeadingOn"},
      {"two runs: a seventh in half notes",
       CanonetCall{.current = RuleCorpusBoxes({{C4, 1, 2}, {72 + 11, 1, 2}}),
                   .next = RuleCorpusBoxes({{G4, 1, 1}})},
       {16, 2, 13, 0, 1, 1, 2, 1, 0, 13, 1, 2, 1, 2, 1, 11}, "TwoRunFamily.SeventhInHalfNotes"},
      {"no sounding note: the rest chord", CanonetCall{.current = RuleCorpusBoxes({{Rest, 1, 1}})},
       {9, 1, 13, 0, 1, 1, 1, 1, 13}, "OtherCountFamily.RunsAsChord"},
      {"one pitch run", CanonetCall{.current = RuleCorpusBoxes({{G4, 1, 2}, {G4, 1, 2}})},
       {9, 1, 13, 0, 1, 1, 1, 1, 7}, "OtherCountFamily.RunsAsChord"},
      {"ten runs over two bars: scale and return held into the next bar",
       CanonetCall{.current = RuleCorpusBoxes({{C4, 1, 4}, {D4, 1, 4}, {E4, 1, 4}, {F4, 1, 4}, {G4, 1, 8},
                                     {F4, 1, 8}, {E4, 1, 8}, {D4, 1, 8}, {C4, 1, 4}, {D4, 1, 4}}),
                   .next = RuleCorpusBoxes({{D4, 1, 4, 3}, {E4, 1, 4}, {F4, 1, 2}}),
                   .length = {3, 2, 1}},
       {10, 1, 13, 0, 1, 2, 1, 2, 0, 7}, "TenRunFamily.ScaleReturnHeldOn"},
      {"ten runs in one bar are halved first",
       CanonetCall{.current = RuleCorpusBoxes({{C4, 1, 8}, {D4, 1, 8}, {E4, 1, 8}, {F4, 1, 8}, {G4, 1, 16},
                                     {F4, 1, 16}, {E4, 1, 16}, {D4, 1, 16}, {C4, 1, 8}, {D4, 1, 8}}),
                   .next = RuleCorpusBoxes({{D4, 1, 4, 3}, {E4, 1, 4}, {F4, 1, 2}})},
       {17, 2, 13, 0, 1, 1, 2, 2, 0, 4, 13, 1, 2, 1, 2, 1, 2}, "SegmentSplitRule.HalfSplitTiedMiddle"},
      {"two runs in three-four: reduced segment, leap rules",
       CanonetCall{.current = RuleCorpusBoxes({{A4, 1, 2}, {E4, 1, 4}}), .meter = {3, 3, 4}},
       {10, 1, 13, 0, 1, 1, 1, 2, 9, 4}, "TwoRunFamily.ReducedSegment"},
      {"three runs: a fifth up and a step down over a held first note",
       CanonetCall{.current = RuleCorpusBoxes({{C4, 1, 2}, {G4, 1, 4}, {F4, 1, 4}})},
       {9, 1, 13, 0, 1, 1, 1, 1, 0}, "ThreeRunFamily.FifthUpStepDown"},
      {"three runs: a third down and a semitone up",
       CanonetCall{.current = RuleCorpusBoxes({{E4, 1, 4}, {C4, 1, 4}, {Db4, 1, 2}})},
       {10, 1, 13, 0, 1, 1, 1, 2, 4, 1}, "ThreeRunFamily.ThirdDownSemitoneUp"},
      {"four runs: D4 between C4 and E4, E4 held into the next bar",
       CanonetCall{.current = RuleCorpusBoxes({{C4, 1, 4}, {E4, 1, 4}, {D4, 1, 4}, {E4, 1, 4}}),
                   .next = RuleCorpusBoxes({{E4, 1, 4, 3}, {G4, 1, 4}, {C5, 1, 2}})},
       {9, 1, 13, 0, 1, 1, 1, 1, 2}, "FourRunFamily.StepBetweenReturn"},
      {"division: a leap then steps back is a melodic figure",
       CanonetCall{.current = RuleCorpusBoxes({{C4, 1, 4}, {E4, 1, 4}, {D4, 1, 4}, {E4, 1, 4}}),
                   .next = RuleCorpusBoxes({{G4, 1, 4}, {A4, 1, 4}, {C5, 1, 2}})},
       {10, 1, 13, 0, 1, 1, 1, 2, 0, 4}, "FigureChordRules.LeapThenStepsChord"},
      {"division: a scale rising a semitone into the next segment",
       CanonetCall{.current = RuleCorpusBoxes({{E4, 1, 4}, {F4, 1, 4}, {G4, 1, 4}, {A4, 1, 4}}),
                   .next = RuleCorpusBoxes({{A4 + 1, 1, 2, 4}, {C5, 1, 2}})},
       {10, 1, 13, 0, 1, 1, 1, 2, 4, 9}, "FigureChordRules.ScaleIntoNext"},
      {"division: four notes in one direction spanning a third",
       CanonetCall{.current = RuleCorpusBoxes({{C4, 1, 4}, {D4, 1, 4}, {Eb4, 1, 4}, {Eb4 + 1, 1, 4}}),
                   .next = RuleCorpusBoxes({{C5, 1, 1, 4}})},
       {10, 1, 13, 0, 1, 1, 1, 2, 0, 4}, "FigureChordRules.ThirdSpanRun"},
      {"split: two leaping pairs take a chord per half",
       CanonetCall{.current = RuleCorpusBoxes({{E4, 1, 4}, {C4, 1, 4}, {D4, 1, 4}, {Bb3, 1, 4}})},
       {18, 2, 13, 0, 1, 1, 2, 2, 4, 0, 13, 1, 2, 1, 2, 2, 2, 10},
       "SegmentSplitRule.HalfSplitChordPair"},
      {"five runs: a step then a leap between three names",
       CanonetCall{.current = RuleCorpusBoxes({{C4, 1, 8}, {D4, 1, 8}, {C4, 1, 8}, {B3, 1, 8}, {C4, 1, 2}})},
       {10, 1, 13, 0, 1, 1, 1, 2, 2, 11}, "FiveRunFamily.StepThenLeapNames"},
      {"five runs: a rise by steps falls a fourth, tied over the half, and climbs back",
       CanonetCall{.current = RuleCorpusBoxes({{C4, 1, 8}, {D4, 1, 8}, {E4, 1, 8}, {B3, 3, 8}, {E4, 1, 4}})},
       {18, 2, 13, 0, 1, 1, 2, 2, 0, 4, 13, 1, 2, 1, 2, 2, 4, 11},
       "FiveRunFamily.RiseFallLinkedHalves"},
      {"fallback family: a neighbour figure around C4 in three-four",
       CanonetCall{.current = RuleCorpusBoxes({{C4, 1, 4}, {D4, 1, 16}, {C4, 1, 16}, {B3, 1, 8}, {C4, 1, 8},
                                     {G4, 1, 8}}),
                   .meter = {3, 3, 4}},
       {10, 1, 13, 0, 1, 1, 1, 2, 0, 7}, "FallbackFamily.FallbackNeighbourWindow"},
      {"four runs: a triad's names held into the next bar",
       CanonetCall{.current = RuleCorpusBoxes({{C4, 1, 4}, {Eb4, 1, 4}, {Ab3, 1, 4}, {Db4, 1, 4}}),
                   .next = RuleCorpusBoxes({{Db4, 1, 2, 3}, {C4, 1, 2}})},
       {10, 1, 13, 0, 1, 1, 1, 2, 0, 3}, "FourRunFamily.TriadHeldOn"},
      {"four runs: a third up, then two steps up (C4 Eb4 F4 G4)",
       CanonetCall{.current = RuleCorpusBoxes({{C4, 1, 4}, {Eb4, 1, 4}, {F4, 1, 4}, {G4, 1, 4}}), .next = RuleCorpusBoxes({{C5, 1, 1}})},
       {10, 1, 13, 0, 1, 1, 1, 2, 0, 3}, "FourRunFamily.AssignedScaleRun"},
      {"six runs: six equal eighths turning back, in three-four",
       CanonetCall{.current = RuleCorpusBoxes({{C4, 1, 8}, {D4, 1, 8}, {E4, 1, 8}, {F4, 1, 8}, {E4, 1, 8},
                                     {D4, 1, 8}}),
                   .meter = {3, 3, 4}},
       {17, 2, 13, 0, 1, 2, 3, 2, 0, 5, 13, 2, 3, 1, 3, 1, 2}, "SixRunFamily.EvenRun"},
      {"eight runs: eighths alternating a third",
       CanonetCall{.current = RuleCorpusBoxes({{C4, 1, 8}, {E4, 1, 8}, {C4, 1, 8}, {E4, 1, 8}, {C4, 1, 8},
                                     {E4, 1, 8}, {C4, 1, 8}, {E4, 1, 8}})},
       {10, 1, 13, 0, 1, 1, 1, 2, 0, 4}, "EightRunFamily.EighthsAlternating"},
      {"reduced segment: four quarters in two-four, the lower of each pair",
       CanonetCall{.current = RuleCorpusBoxes({{E4, 1, 4}, {C4, 1, 4}, {F4, 1, 4}, {D4, 1, 4}}),
                   .length = {3, 2, 1},
                   .meter = {3, 2, 4}},
       {16, 2, 13, 0, 1, 1, 1, 1, 0, 13, 1, 1, 1, 1, 1, 2}, "ReducedSegmentRules.ReducedGridRule"},
      {"three runs: three distinct pitches, a step then a fourth up",
       CanonetCall{.current = RuleCorpusBoxes({{C4, 1, 4}, {D4, 1, 4}, {G4, 1, 2}})},
       {10, 1, 13, 0, 1, 1, 1, 2, 0, 7}, "ThreeRunFamily.DistinctThreeRules"},
      {"three runs: an arpeggio on the quarter grid ends on a long note",
       CanonetCall{.current = RuleCorpusBoxes({{C4, 1, 4}, {E4, 1, 4}, {G4, 1, 2}})},
       {16, 2, 13, 0, 1, 1, 2, 1, 0, 13, 1, 2, 1, 2, 1, 7}, "ThreeRunFamily.DupleGridRules"},
  };
  for (const Segment& s : corpus) {
    SCOPED_TRACE(s.what);
    // Made inside the loop so that each row starts with an empty record; it must stand before Run,
    // or nothing would be recorded.
    RuleTrace trace;
    EXPECT_EQ(s.call.Run(), s.result);
    // Contains, not equality: outer clauses such as the dispatch are recorded as well, and the row
    // names just the one that matters. The full list is printed on failure to show which clause
    // won instead.
    EXPECT_TRUE(trace.Contains(s.clause)) << ::testing::PrintToString(trace.Fired());
  }
}

TEST(RuleCorpus, ReducedSegmentRecognisesTheHeldLeapFigure)
{
  // C4 Eb4 Ab3 Db4 with Db4 held on: the grid rule finds only three pitches once the held note
  // is set aside, and the leap figure rule writes the chord.
  const Term notes = "[[0,[C,4],48],[0,[Eb,4],48],[0,[Ab,3],48],[0,[Db,4],48]]";
  // The leading 1 marks Db4 as held over from the segment before; the same entry is handed over
  // again on its own in the arguments below.
  const Term next = "[[1,[Db,4],96],[0,[C,4],96]]";
  const FamilyArgs args = MakeFamilyArgs("[]", notes, next, "[[1,[Db,4],96],0]", "(4/4)", "[]",
                                         notes, next, "[]");
  RuleTrace trace;
  Term out;
  // Stops the test on failure, since the chord and trace checks below have meaning only after a
  // success.
  ASSERT_TRUE(ReducedSegmentAlternative(args, out));
  EXPECT_EQ(out, "[[192,[[C,4],[Eb,4]]]]");
  // The whole record is compared, so a second clause firing would fail the test. The grid rule's
  // failed attempt does not show, because failed alternatives leave no trace.
  EXPECT_EQ(trace.Fired(), std::vector<std::string>{"ReducedSegmentRules.ReducedLeapFigureRule"});
}

TEST(RuleCorpus, TraceIsOffUnlessATestSwitchesItOn)
{
  // One call object serves both runs, so a difference between them can come only from the trace.
  const CanonetCall call{.current = RuleCorpusBoxes({{C4, 5, 8}, {D4, 3, 8}})};
  // Has to run before the trace below is made; this is the untraced result that the traced run is
  // held against.
  const std::vector<int32_t> quiet = call.Run();
  RuleTrace trace;
  EXPECT_EQ(call.Run(), quiet);  // tracing changes nothing in the result
  EXPECT_EQ(trace.Fired().front(), "RuleMainAlternatives.Dispatch");
}

TEST(RuleCorpus, NothingSurvivesBetweenCalls)
{
  const CanonetCall first{.current = RuleCorpusBoxes({{C4, 5, 8}, {D4, 3, 8}}),
                          .next = RuleCorpusBoxes({{C4, 1, 2}, {C5, 1, 2}})};
  // Differs from the first call in notes and also sets tones, which the first leaves at the
  // default, so a value kept from this run would have a chance to show in the repeat. The leading
  // 4 is the list's own length, followed by three tones.
  const CanonetCall other{.current = RuleCorpusBoxes({{E4, 1, 4}, {G4, 1, 4}, {C5, 1, 2}}),
                          .tones = {4, 0, 4, 7}};
  const std::vector<int32_t> before = first.Run();
  // The result is ignored on purpose: this run is here only to disturb any state that outlives a
  // call.
  other.Run();
  EXPECT_EQ(first.Run(), before);
}

}  // namespace chordrules
