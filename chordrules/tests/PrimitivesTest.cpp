// Pitch, interval, note-list and rhythm operations, pinned on their edge cases.
#include <gtest/gtest.h>

#include "chordrules/internal/NoteListOps.h"
#include "chordrules/internal/PitchOps.h"
#include "chordrules/internal/Rhythm.h"
#include "chordrules/internal/TermList.h"

namespace chordrules {

TEST(PitchOps, IntervalRecords)
{
  struct Case {
    const char* p1;
    const char* p2;
    const char* whole;
    int distance;
  };
  // The record ends in interval name, semitones, direction and class. The name folds octaves while
  // the distance does not: C3 to C4 is i1 with 12. C# and Db sound the same and give distance 0
  // with H instead of U or D. A rest gives iR with zeros, so its distance alone cannot be told
  // from a unison.
  const Case cases[] = {
      {"[C,3]", "[C,4]", "[[C,3],[C,4],i1,12,U,h]", 12},
      {"[E,3]", "[C,3]", "[[C,3],[E,3],i3,4,D,t]", 4},
      {"[R,0]", "[C,3]", "[[R,0],[C,3],iR,0,0,0]", 0},
      {"[C,3]", "[Db,3]", "[[C,3],[Db,3],i2b,1,U,j1]", 1},
      {"[C,3]", "[D,3]", "[[C,3],[D,3],i2,2,U,j2]", 2},
      {"[C#,4]", "[Db,4]", "[[C#,4],[Db,4],i1,0,H,h]", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.whole);
    const IntervalRecord r = IntervalRecordOfPitchPair(c.p1, c.p2);
    EXPECT_EQ(r.whole, c.whole);
    EXPECT_EQ(r.distance, c.distance);
  }
}

TEST(PitchOps, NamesNumbersAndDistances)
{
  // C of octave 3 is 60, and an octave adds 12.
  EXPECT_EQ(PitchTermToNoteNumber("[C,3]"), 60);
  EXPECT_EQ(PitchTermToNoteNumber("[A,3]"), 69);
  // A rest has a number too, the 24 that C in octave 0 would get, so callers must test for rests
  // before they compare numbers.
  EXPECT_EQ(PitchTermToNoteNumber("[R,0]"), 24);
  EXPECT_EQ(PitchTermToNoteNumber("[Gb,3]"), 66);
  // The distance is -1 when one side is a rest. Otherwise it has no sign: C3 down to G2 is 5.
  EXPECT_EQ(PitchDistance("[C,3]", "[R,0]"), -1);
  EXPECT_EQ(PitchDistance("[C,3]", "[G,2]"), 5);
  // Names have no octave, so the interval is measured upward: C to E is four semitones, E up to
  // the next C is eight.
  EXPECT_EQ(IntervalNameBetween("C", "E"), "i3");
  EXPECT_EQ(IntervalNameBetween("E", "C"), "i6b");
  Term name;
  int octave = 0;
  PitchTermDecode("[C#,4]", name, octave);
  EXPECT_EQ(name, "C#");
  EXPECT_EQ(octave, 4);
  Term text = "A#";
  int code = 0;
  // With 1 the name is read and the code written; with 0 it goes the other way. Codes run from 0
  // to 11, so 12 fails below, and the failed call leaves text at "H".
  EXPECT_TRUE(PitchNameCode(1, text, code));
  EXPECT_EQ(code, 10);
  text = "H";
  EXPECT_FALSE(PitchNameCode(1, text, code));
  code = 12;
  EXPECT_FALSE(PitchNameCode(0, text, code));
  EXPECT_EQ(text, "H");
  text = "i5#";
  int semitones = 0;
  // i5# is eight semitones, the same size that is named i6b above, so several names can map to one
  // size.
  EXPECT_TRUE(IntervalNameOfSemitones(1, text, semitones));
  EXPECT_EQ(semitones, 8);
  // The intervals 0, 3 and 6 form a diminished triad. With the major third, 0, 4 and 6 form none.
  EXPECT_TRUE(TriadIntervalSetTest("[i1,i3b,i4#]"));
  EXPECT_FALSE(TriadIntervalSetTest("[i1,i3,i4#]"));
}

TEST(PitchOps, SortingAndNames)
{
  // Sorting goes by sounding height and not by name, so G2 comes before C3.
  EXPECT_EQ(PitchListSort("[[E,3],[C,3],[G,2]]"), "[[G,2],[C,3],[E,3]]");
  EXPECT_EQ(PitchListSort("[[C#,4],[Db,4]]"), "[[Db,4],[C#,4]]");  // the later equal first
  Term out;
  // These names are sorted and unique whatever the octave: G, C, E, C becomes C, E, G. The calls
  // below differ: NoteNames keeps order and repeats, while FirstOfEachName returns whole pitches
  // and drops C4 after C3.
  EXPECT_TRUE(PitchListSortedNames("[[G,3],[C,4],[E,4],[C,3]]", out));
  EXPECT_EQ(out, "[C,E,G]");
  // An empty list counts as failure, not as an empty success.
  EXPECT_FALSE(PitchListSortedNames("[]", out));
  EXPECT_TRUE(PitchListNoteNames("[[C,3],[G,3],[C,4]]", out));
  EXPECT_EQ(out, "[C,G,C]");
  EXPECT_TRUE(PitchListFirstOfEachName("[[C,3],[G,3],[C,4]]", out));
  EXPECT_EQ(out, "[[C,3],[G,3]]");
}

TEST(PitchOps, StepRunsAndTwoPitchTrills)
{
  // A run needs at least three pitches, each a step further in one direction. Two pitches are too
  // few, and C, D, C turns back.
  EXPECT_TRUE(NoteListStepwiseRun("[[C,4],[D,4],[E,4]]"));
  EXPECT_FALSE(NoteListStepwiseRun("[[C,4],[D,4]]"));
  EXPECT_FALSE(NoteListStepwiseRun("[[C,4],[D,4],[C,4]]"));
  // Here each move must be exactly one semitone, up or down. C to D is two, so the second list
  // fails.
  EXPECT_TRUE(NoteListSemitoneRun("[[E,4],[Eb,4],[D,4]]"));
  EXPECT_FALSE(NoteListSemitoneRun("[[C,4],[D,4],[Eb,4]]"));
  // Alternation between two pitches counts from four notes on; three are too few. The two pitches
  // must also be a step apart, which C and E are not.
  EXPECT_TRUE(TwoPitchStepTest("[[C,4],[D,4],[C,4],[D,4]]"));
  EXPECT_FALSE(TwoPitchStepTest("[[C,4],[D,4],[C,4]]"));
  EXPECT_FALSE(TwoPitchStepTest("[[C,4],[E,4],[C,4],[E,4]]"));
}

TEST(PitchOps, IntervalPairsAndRanks)
{
  // Each pitch is paired with the later ones, in list order: C with E and G, then E with G. A
  // single pitch has no partner and gives an empty list.
  EXPECT_EQ(PitchListIntervalPairs("[[C,4],[E,4],[G,4]]"),
            "[[i3,[[C,4],[E,4]]],[i5,[[C,4],[G,4]]],[i3b,[[E,4],[G,4]]]]");
  EXPECT_EQ(PitchListIntervalPairs("[[C,4]]"), "[]");
  // E4 is in the first and the third pair, and the first match is returned.
  EXPECT_EQ(NoteListFindInSet("[E,4]", "[[i3,[[C,4],[E,4]]],[i5,[[C,4],[G,4]]],[i3b,[[E,4],[G,4]]]]"),
            "[i3,[[C,4],[E,4]]]");
  // The pair does hold C4, but it is a second, and such a pair is not returned.
  EXPECT_EQ(NoteListFindInSet("[C,4]", "[[i2,[[C,4],[D,4]]]]"), "[]");
  EXPECT_EQ(IntervalRank("i5"), 1);
  EXPECT_EQ(IntervalRank("i2"), 100);
  EXPECT_EQ(PairListSelectByKeys("[[[4,3],[a]],[[2,2],[b]]]"), "[[a]]");
}

TEST(NoteListOps, SummaryRecord)
{
  // The rest is left out of the sounding pitches but keeps its place in lengths and pitches, which
  // therefore stay parallel. The counts say that the 96 ticks hold four units of 24 and that two
  // notes sound.
  const NoteListSummary s = NoteListSummaryRecord("[[0,[C,3],48],[0,[R,0],24],[1,[E,3],24]]");
  EXPECT_EQ(s.lengths, "[48,24,24]");
  EXPECT_EQ(s.counts, "[4,2]");
  EXPECT_EQ(s.sounding, "[[C,3],[E,3]]");
  EXPECT_EQ(s.pitches, "[[C,3],[R,0],[E,3]]");
  EXPECT_EQ(s.summary, "[[48,24,24],[4,2],[[C,3],[E,3]],[[C,3],[R,0],[E,3]]]");
  EXPECT_EQ(s.units, 4);
  // For no notes the counts are an empty list inside the summary, while the numeric field count is
  // 0.
  const NoteListSummary empty = NoteListSummaryRecord("[]");
  EXPECT_EQ(empty.summary, "[[],[],[],[]]");
  EXPECT_EQ(empty.lengths, "[]");
  EXPECT_EQ(empty.count, 0);
}

TEST(NoteListOps, CuttingGroupingAndSplitting)
{
  struct Case {
    const char* what;
    Term got;
    const char* expected;
  };
  Term split;
  // The result comes back through an argument, so the split is made before the table that uses it.
  // 96 falls 48 ticks into the 72-tick D, which leaves 48 in front and 24 behind; the second piece
  // gets flag 1 as a continuation.
  NoteListSplitAt(96, "[[0,[C,3],48],[0,[D,3],72]]", split);
  // Cutting keeps the total: 120 becomes 48 + 48 + 24, and the later pieces carry flag 1. A group
  // closes only when its sum meets the grid: 24 + 48 = 72 jumps over 48, so both notes share one
  // group. Rests merge without flag 1, while a repeated C with flag 0 starts a new note. Joining
  // an empty list gives a list with one empty entry. Rebuilt starts add up the lengths before
  // them: 0, 24, 72.
  const Case cases[] = {
      {"cut a 120-tick note", NoteListCutAtGrid(48, "[[0,[C,3],120]]"),
       "[[0,[C,3],48],[1,[C,3],48],[1,[C,3],24]]"},
      {"cut at 48", NoteListCutAtGrid(48, "[[0,[C,3],72],[0,[D,3],24]]"),
       "[[0,[C,3],48],[1,[C,3],24],[0,[D,3],24]]"},
      {"two groups", NoteListGroupByGrid(48, "[[0,[C,3],24],[0,[D,3],24],[0,[E,3],48]]"),
       "[[[0,[C,3],24],[0,[D,3],24]],[[0,[E,3],48]]]"},
      {"sum passes the grid", NoteListGroupByGrid(48, "[[0,[C,3],24],[0,[D,3],48]]"),
       "[[[0,[C,3],24],[0,[D,3],48]]]"},
      {"3/4 unchanged", NoteListGridForDuple("(3/4)", "[[0,[C,3],72]]"), "[[0,[C,3],72]]"},
      {"split crossing", split, "[[[0,[C,3],48],[0,[D,3],48]],[[1,[D,3],24]]]"},
      {"merge", NoteListMergeNeighbours("[[0,[C,3],24],[1,[C,3],24],[0,[R,0],12],[0,[R,0],12]]"),
       "[[0,[C,3],48],[0,[R,0],24]]"},
      {"join continuations", NoteListJoinContinuations("[[0,[C,3],24],[1,[C,3],24],[0,[C,3],24]]"),
       "[[0,[C,3],48],[0,[C,3],24]]"},
      {"join empty", NoteListJoinContinuations("[]"), "[[]]"},
      {"rebuild starts", NoteListRebuildTriples("[[0,[C,3],24],[0,[D,3],48],[0,[E,3],24]]"),
       "[[0,[C,3],0],[0,[D,3],24],[0,[E,3],72]]"},
      {"repeated leap collapses",
       NoteListGridForDuple("(4/4)", "[[0,[C,3],24],[0,[G,3],24],[0,[C,3],24],[0,[G,3],24]]"),
       "[[0,[C,3],48],[0,[G,3],48]]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.got, c.expected);
  }
  Term out;
  // A split point past the end, 200 against 48 ticks, fails and sets out to the empty list.
  EXPECT_FALSE(NoteListSplitAt(200, "[[0,[C,3],48]]", out));
  EXPECT_EQ(out, "[]");
}

TEST(NoteListOps, CountsAndLookups)
{
  const Term notes = "[[0,[C,4],48],[1,[C,4],24],[0,[R,0],24],[0,[E,4],48]]";
  // C4 is struck once and then continued with flag 1. The continuation and the rest are no onsets,
  // so two remain, C and E.
  EXPECT_EQ(NoteListCountRests(notes), 1);
  EXPECT_EQ(NoteListCountOnsets(notes), 2);
  EXPECT_EQ(NoteListCountPitchOnsets("[C,4]", notes), 1);
  int value = 0;
  // A missing pitch returns false and also writes 999. For E4 the value is its length of 48; its
  // start would be 48 + 24 + 24 = 96.
  EXPECT_FALSE(NoteListValueOfPitch("[G,4]", notes, value));
  EXPECT_EQ(value, 999);
  EXPECT_TRUE(NoteListValueOfPitch("[E,4]", notes, value));
  EXPECT_EQ(value, 48);
  EXPECT_EQ(NoteListFirstSounding("[[0,[R,0],24],[0,[D,4],24]]"), "[0,[D,4],24]");
  EXPECT_EQ(NoteListLastSounding(notes), "[0,[E,4],48]");
  EXPECT_EQ(NoteListFirstSounding("[[0,[R,0],24]]"), "[]");
  int total = 0;
  // The rests on both sides of the border add up: 24 at the end of the first list and 48 at the
  // start of the second.
  EXPECT_TRUE(NoteListsBoundaryRests("[[0,[C,4],24],[0,[R,0],24]]", "[[0,[R,0],48],[0,[D,4],48]]",
                                     total));
  EXPECT_EQ(total, 72);
  // Without a rest at the border the call fails and leaves total as it was, unlike the lookup
  // above, which overwrites its value.
  EXPECT_FALSE(NoteListsBoundaryRests("[]", "[[0,[D,4],48]]", total));
  EXPECT_EQ(total, 72);
}

TEST(NoteListOps, BoundaryRelation)
{
  struct Case {
    const char* what;
    const char* a;
    const char* b;
    int flag;
    bool result;
  };
  // Result and flag are separate answers: true comes with flag 0 as well as 1. The two whole-bar
  // rows both last 192 ticks and differ in their last note: 96 ticks give flag 1, 144 give flag 0.
  // An empty next list also counts as true.
  const Case cases[] = {
      {"pitch continues", "[[0,[C,4],48],[0,[D,4],48]]", "[[1,[D,4],48],[0,[E,4],48]]", 1, true},
      {"other pitch", "[[0,[C,4],48],[0,[D,4],48]]", "[[0,[E,4],48],[0,[F,4],48]]", 0, false},
      {"one note each", "[[0,[D,4],48]]", "[[0,[D,4],48]]", 0, true},
      {"long rest between", "[[0,[C,4],48],[0,[D,4],48],[0,[R,0],72]]",
       "[[0,[D,4],48],[0,[E,4],48]]", 0, true},
      {"whole bar, long last note", "[[0,[C,4],48],[0,[D,4],144]]",
       "[[0,[D,4],48],[0,[E,4],48]]", 0, true},
      {"whole bar, short last note", "[[0,[C,4],96],[0,[D,4],96]]",
       "[[0,[D,4],48],[0,[E,4],48]]", 1, true},
      {"empty next", "[[0,[C,4],48],[0,[D,4],48]]", "[]", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No row expects -1, so a call that leaves the flag unwritten shows up.
    int flag = -1;
    EXPECT_EQ(NoteListsBoundaryRelation(c.a, c.b, flag), c.result);
    EXPECT_EQ(flag, c.flag);
  }
  // D is carried into the next list by its flag 1, so the D at the end here becomes a rest of the
  // same length.
  EXPECT_EQ(NoteListSilenceCarriedEnd("[[0,[C,4],48],[0,[D,4],48]]", "[[1,[D,4],48],[0,[E,4],48]]"),
            "[[0,[C,4],48],[0,[R,0],48]]");
}

TEST(NoteListOps, FirstNoteToRest)
{
  // With 1 the first sounding note is silenced together with its continuation. The flags and
  // lengths stay, so the rests still add up to the old time.
  EXPECT_EQ(NoteListFirstNoteToRest(1, "[[0,[R,0],24],[0,[C,4],24],[1,[C,4],48],[0,[D,4],96]]"),
            "[[0,[R,0],24],[0,[R,0],24],[1,[R,0],48],[0,[D,4],96]]");
  // Here the continuation ends the list, and it keeps its pitch; just the first piece becomes a
  // rest.
  EXPECT_EQ(NoteListFirstNoteToRest(1, "[[0,[C,4],48],[1,[C,4],48]]"),
            "[[0,[R,0],48],[1,[C,4],48]]");
  // With 0 the C that ends the list is silenced with both its continuations, and the D at the
  // front stays.
  EXPECT_EQ(NoteListFirstNoteToRest(0, "[[0,[D,4],48],[0,[C,4],48],[1,[C,4],48],[1,[C,4],48]]"),
            "[[0,[D,4],48],[0,[R,0],48],[1,[R,0],48],[1,[R,0],48]]");
  EXPECT_EQ(NoteListFirstNoteToRest(1, "[[0,[R,0],24]]"), "[[0,[R,0],24]]");
}

TEST(Rhythm, PatternsFromLengths)
{
  // Lengths are written as multiples of the shortest one, with N for a note and R for a rest: 48,
  // 24, 24 gives 2, 1, 1. The next line gets the same numbers from 96, 48, 48, so the pattern does
  // not tell the real unit.
  EXPECT_EQ(RhythmPatternFromLengths("[48,24,24]", "[[C,4],[R,0],[D,4]]"), "[2N,1R,1N]");
  EXPECT_EQ(RhythmPatternFromLengths("[96,48,48]", "[[C,4],[D,4],[E,4]]"), "[2N,1N,1N]");
}

TEST(Rhythm, AcceptedPatternsByCountAndUnit)
{
  struct Case {
    int n;
    int unit;
    const char* pattern;
    bool accepted;
  };
  // The same pattern can pass or fail by unit: three equal notes are refused at 96 and taken at
  // 48. A rest can also decide: for two notes at 96, [2N,1N] fails and [2N,1R,1N] passes.
  const Case cases[] = {
      {3, 96, "[1N,1N,1N]", false}, {3, 48, "[1N,1N,1N]", true},  {2, 24, "[2N,1N]", true},
      {2, 24, "[1N,1N,2R]", false}, {2, 48, "[1N,1N,2R]", true},  {2, 96, "[1N,1N]", true},
      {2, 96, "[2N,1N]", false},    {2, 96, "[2N,1R,1N]", true},  {4, 192, "[1N,1N,1N,1N]", true},
      {4, 24, "[1N,1N,1N,1N]", false}, {5, 48, "[1N,1N]", false}, {3, 96, "[2N,1N,1N]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(RhythmPatternAccepted(c.n, c.unit, c.pattern), c.accepted);
  }
}

}  // namespace chordrules
