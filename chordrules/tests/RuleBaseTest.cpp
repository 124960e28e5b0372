// Shared rules of the rule base and the engine's figure tests, pinned on their edge cases.
#include <gtest/gtest.h>

#include "chordrules/internal/BeatFigureTests.h"
#include "chordrules/internal/ChordSpanMerge.h"
#include "chordrules/internal/Division.h"
#include "chordrules/internal/FigureChords.h"
#include "chordrules/internal/HalfSplitTests.h"
#include "chordrules/internal/Preparation.h"
#include "chordrules/internal/SplitBlocking.h"
#include "chordrules/internal/TermList.h"
#include "chordrules/rules/HalfMeasureChoices.h"
#include "chordrules/rules/NeighbourToneReduction.h"
#include "chordrules/rules/ReturnRunFigures.h"
#include "chordrules/rules/RuleBaseOps.h"
#include "chordrules/rules/FourRunToneChecks.h"

namespace chordrules {

TEST(NeighbourToneReduction, FlattensNeighboursAndKeepsPassingTones)
{
  struct Case {
    const char* what;
    const char* notes;
    const char* next;
    const char* nextStart;
    const char* reduced;
  };
  // A neighbour takes the pitch it returns to but keeps its own length, so the number of notes and
  // the bar's sum do not change. The rest inside a figure stays a rest while D still becomes C. In
  // the last row the returning E lasts 24 ticks and is held over into the next bar, and the D
  // before it is left alone.
  const Case cases[] = {
      {"single neighbour", "[[0,[C,4],48],[0,[D,4],48],[0,[C,4],48]]", "[]", "[[],0]",
       "[[0,[C,4],48],[0,[C,4],48],[0,[C,4],48]]"},
      {"passing run", "[[0,[C,4],48],[0,[D,4],48],[0,[E,4],48]]", "[]", "[[],0]",
       "[[0,[C,4],48],[0,[D,4],48],[0,[E,4],48]]"},
      {"leap", "[[0,[C,4],48],[0,[E,4],48],[0,[C,4],48]]", "[]", "[[],0]",
       "[[0,[C,4],48],[0,[E,4],48],[0,[C,4],48]]"},
      {"double neighbour", "[[0,[C,4],48],[0,[D,4],48],[0,[B,3],48],[0,[C,4],48]]", "[]",
       "[[],0]", "[[0,[C,4],48],[0,[C,4],48],[0,[C,4],48],[0,[C,4],48]]"},
      {"rest inside the figure", "[[0,[C,4],48],[0,[R,0],24],[0,[D,4],24],[0,[C,4],96]]", "[]",
       "[[],0]", "[[0,[C,4],48],[0,[R,0],24],[0,[C,4],24],[0,[C,4],96]]"},
      {"short return note into the next bar",
       "[[0,[G,4],96],[0,[E,4],48],[0,[D,4],24],[0,[E,4],24]]", "[[1,[E,4],192]]",
       "[[1,[E,4],192],0]", "[[0,[G,4],96],[0,[E,4],48],[0,[D,4],24],[0,[E,4],24]]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NeighbourToneReduction(c.notes, c.nextStart, c.next), c.reduced);
  }
  Term removed;
  // The pass reports the pitch it flattened through its second argument.
  SingleNeighbourPass("[[0,[C,4],48],[0,[D,4],48],[0,[C,4],48]]", removed);
  EXPECT_EQ(removed, "[[D,4]]");
}

TEST(RuleBaseOps, DurationsAndLongestPitches)
{
  // The continuation counts towards the pitch: 48 + 24 = 72.
  EXPECT_EQ(NotePitchDuration("[C,4]", "[[0,[C,4],48],[0,[D,4],48],[1,[C,4],24]]"), 72);
  struct Case {
    const char* durations;
    const char* longest;
  };
  // Ties are not all kept. The first tied pitch stays and a partner must fit it: C takes E or G
  // but not D. With three tied pitches there are two places, and the second is left as an empty
  // entry when nothing fits, as for C, D, F#.
  const Case cases[] = {
      {"[[[C,4],96],[[E,4],96],[[G,4],96]]", "[[C,4],[E,4]]"},
      {"[[[C,4],96],[[D,4],96],[[F#,4],96]]", "[[C,4],[]]"},
      {"[[[C,4],96],[[D,4],96]]", "[[C,4]]"},
      {"[[[C,4],96],[[G,4],96]]", "[[C,4],[G,4]]"},
      {"[[[C,4],48],[[G,4],96]]", "[[G,4]]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.durations);
    EXPECT_EQ(LongestPitches(c.durations), c.longest);
  }
  // Ties for the shortest are all kept, in list order.
  EXPECT_EQ(ShortestPitches("[[[C,4],48],[[G,4],24],[[E,4],24]]"), "[[G,4],[E,4]]");
  // A rest between two equal pitches becomes a continuation of the first, with flag 1 and its own
  // length. Between C and D, as in the next check, it stays a rest.
  EXPECT_EQ(NoteListBridgeRests("[[0,[C,4],48],[0,[R,0],48],[0,[C,4],96]]"),
            "[[0,[C,4],48],[1,[C,4],48],[0,[C,4],96]]");
  EXPECT_EQ(NoteListBridgeRests("[[0,[C,4],48],[0,[R,0],48],[0,[D,4],96]]"),
            "[[0,[C,4],48],[0,[R,0],48],[0,[D,4],96]]");
  // A rest qualifies as the first long entry, so a caller may get one back instead of a sounding
  // note.
  EXPECT_EQ(NoteListFirstLong("[[0,[R,0],96],[0,[C,4],96]]"), "[0,[R,0],96]");
}

TEST(ChordSpanMerge, FusesSpansThatBelongTogether)
{
  struct Case {
    const char* a;
    const char* b;
    const char* merged;
  };
  // A merged span lasts 96 + 96 = 192 ticks and holds the tones of both chords once, whatever
  // their order. C5 adds nothing to C4, as the names agree. C and D are a step apart and stay two
  // chords.
  const Case cases[] = {
      {"[[96,[[C,4],[E,4]]]]", "[[96,[[E,4],[C,4]]]]", "[[192,[[C,4],[E,4]]]]"},
      {"[[96,[[C,4],[G,4]]]]", "[[96,[[Bb,4]]]]", "[[192,[[C,4],[G,4],[Bb,4]]]]"},
      {"[[96,[[C,4],[E,4]]]]", "[[96,[[Bb,4]]]]", "[[192,[[C,4],[E,4],[Bb,4]]]]"},
      {"[[96,[[C,4]]]]", "[[96,[[C,4],[E,4],[G,4]]]]", "[[192,[[C,4],[E,4],[G,4]]]]"},
      {"[[96,[[C,4]]]]", "[[96,[[G,4]]]]", "[[192,[[C,4],[G,4]]]]"},
      {"[[96,[[C,4]]]]", "[[96,[[D,4]]]]", "[[96,[[C,4]]],[96,[[D,4]]]]"},
      {"[[96,[[C,4],[E,4]]]]", "[[96,[[G,4]]]]", "[[192,[[C,4],[E,4],[G,4]]]]"},
      {"[[96,[[C,4]]]]", "[[96,[[C,5]]]]", "[[192,[[C,4]]]]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    int single = -1;
    EXPECT_EQ(ChordSpanMerge(c.a, c.b, single), c.merged);
  }
  int single = -1;
  // The first side already has two chords, so nothing is fused: the three chords are strung
  // together and single is set to 0.
  EXPECT_EQ(ChordSpanMerge("[[48,[[C,4]]],[48,[[E,4]]]]", "[[96,[[C,4]]]]", single),
            "[[48,[[C,4]]],[48,[[E,4]]],[96,[[C,4]]]]");
  EXPECT_EQ(single, 0);
}

TEST(BeatFigureTests, FindsFiguresThatBindBeats)
{
  // C, D, B, C circles its main tone from above and below, and that tone is what the search
  // returns.
  EXPECT_EQ(NeighbourReturnSearch("[[C,4],[D,4],[B,3],[C,4],[E,4]]"), "[[C,4]]");
  // C4 lies between the other two, two semitones below D4 and one above B3.
  EXPECT_TRUE(StepBetweenTest("[D,4]", "[B,3]", "[C,4]"));
  // The result gives the gaps of the rising half, 2 and 2, and then its pitches up to the turning
  // point E.
  EXPECT_EQ(TurnFigureSearch("[[C,4],[D,4],[E,4],[D,4],[C,4]]", "[]"),
            "[[2,2],[[C,4],[D,4],[E,4]]]");
  Term out;
  // The separate note E4 completes the six pitches: put in front, it makes E, F, G, A, G, F, E,
  // the same seven that the next call gets in one list. Both return the lowest and the highest
  // pitch.
  EXPECT_TRUE(ScaleReturnSix("[[F,4],[G,4],[A,4],[G,4],[F,4],[E,4]]", "[0,[E,4],48]", out));
  EXPECT_EQ(out, "[[E,4],[A,4]]");
  EXPECT_TRUE(ScaleReturnSix("[[E,4],[F,4],[G,4],[A,4],[G,4],[F,4],[E,4]]", "[]", out));
  EXPECT_EQ(out, "[[E,4],[A,4]]");
  // These notes open with the C, D, B, C figure found above, so the beats are bound together.
  EXPECT_FALSE(BeatFigureFree("[[0,[C,4],24],[0,[D,4],24],[0,[B,3],24],[0,[C,4],24],[0,[E,4],48]]",
                              "[]", "[]"));
  struct Variety {
    const char* notes;
    bool varied;
  };
  // A single leap is not enough by itself. Each of the last three rows has one: at the start (C to
  // G) or at the end (F to B) the list fails, in the middle (D to G) it passes.
  const Variety cases[] = {
      {"[[0,[C,4],48],[0,[E,4],48],[0,[G,4],48],[0,[C,5],48]]", true},
      {"[[0,[C,4],48],[0,[D,4],48],[0,[E,4],48],[0,[F,4],48]]", false},
      {"[[0,[C,4],48],[0,[G,4],48],[0,[A,4],48],[0,[B,4],24],[0,[C,5],24]]", false},
      {"[[0,[C,4],48],[0,[D,4],48],[0,[E,4],48],[0,[F,4],24],[0,[B,4],24]]", false},
      {"[[0,[C,4],48],[0,[D,4],48],[0,[G,4],48],[0,[A,4],24],[0,[B,4],24]]", true},
  };
  for (const Variety& v : cases) {
    SCOPED_TRACE(v.notes);
    EXPECT_EQ(MelodicVarietyTest(v.notes), v.varied);
  }
  // The continued C is not struck again, so four entries give three.
  EXPECT_EQ(AttackedPitchCount("[[0,[C,4],48],[1,[C,4],48],[0,[E,4],48],[0,[G,4],48]]"), 3);
}

TEST(SplitTests, ChordShapesTrillsAndNames)
{
  // Stacked thirds pass: gaps of 4, 3, 4 and of 3, 3, 3 semitones. The seconds C to D and D to E
  // break the chord in the third list.
  EXPECT_TRUE(ChordOfPitchesTest("[[C,4],[E,4],[G,4],[B,4]]"));
  EXPECT_TRUE(ChordOfPitchesTest("[[C,4],[Eb,4],[Gb,4],[A,4]]"));
  EXPECT_FALSE(ChordOfPitchesTest("[[C,4],[D,4],[E,4],[G,4]]"));
  // D and B lie on either side of C and are returned as the two inner tones. In the next check D
  // and E are both above C, and the result is empty.
  EXPECT_EQ(CambiataSearch("[[0,[C,4],48],[0,[D,4],48],[0,[B,3],48],[0,[C,4],48]]"),
            "[[D,4],[B,3]]");
  EXPECT_EQ(CambiataSearch("[[0,[C,4],48],[0,[D,4],48],[0,[E,4],48],[0,[C,4],48]]"), "[]");
  // Six alternating pitches pass even with another one after them; five are too few.
  EXPECT_TRUE(TrillTest("[[C,4],[D,4],[C,4],[D,4],[C,4],[D,4],[E,4]]"));
  EXPECT_FALSE(TrillTest("[[C,4],[D,4],[C,4],[D,4],[C,4]]"));
  // The gaps between neighbouring tones select the name. Gaps without a name give the text nil,
  // not an empty list.
  EXPECT_EQ(FourPitchChordName("[4,3,4]"), "maj7");
  EXPECT_EQ(FourPitchChordName("[2,2,2]"), "nil");
  // The order of names does not matter: E, G, C is still a C major triad.
  EXPECT_TRUE(TriadNamesTest("[E,G,C]"));
  EXPECT_FALSE(TriadNamesTest("[C,D,G]"));
}

TEST(Preparation, LeadingRestsAndHeldNotes)
{
  Term out;
  // G from the second list fills the 48-tick rest, and E keeps its 144, so the bar still lasts
  // 192.
  EXPECT_TRUE(LeadingRestCarryOver("[[0,[R,0],48],[0,[E,4],144]]", "[[0,[G,4],192]]", "[[],0]",
                                   "[]", "[]", out));
  EXPECT_EQ(out, "[[0,[G,4],48],[0,[E,4],144]]");
  // A rest of 96 ticks, half of the bar, is too long to be filled.
  EXPECT_FALSE(LeadingRestCarryOver("[[0,[R,0],96],[0,[E,4],96]]", "[[0,[G,4],192]]", "[[],0]",
                                    "[]", "[]", out));
  // The same notes as in the first call fail once G4, the tone to be carried over, is listed in
  // the fourth argument.
  EXPECT_FALSE(LeadingRestCarryOver("[[0,[R,0],48],[0,[E,4],144]]", "[[0,[G,4],192]]", "[[],0]",
                                    "[[G,4]]", "[]", out));
  Term triad;
  EXPECT_TRUE(TriadOfThree("[[C,4],[E,4],[G,4]]", triad));
  EXPECT_EQ(triad, "[[C,4],[E,4],[G,4]]");
  int type = 0;
  const char* const sixths[] = {"C", "G", "C", "G", "C", "E"};
  Term notes = "[]";
  for (const char* name : sixths) {
    notes = Appended(notes, Fmt("[0,[%s,4],24]", name));
  }
  EXPECT_TRUE(SixEighthsPatternType(notes, type));
  EXPECT_EQ(type, 1);
  // The result is 7 plus 2/3, that is (7 * 3 + 2) / 3, with the 2 of "7/2" playing no part. Added
  // as plain fractions, 7/2 and 2/3 would give 25/6.
  EXPECT_EQ(PositionPlus("7/2", 2, 3), "23/3");
}

TEST(HalfMeasureChoices, NeighbourFiguresAndRuns)
{
  // The figure must touch both neighbours, D above and B below. C, D, C, D, C visits just the
  // upper one and gives an empty list.
  EXPECT_EQ(NeighbourFigureStart("[[C,4],[D,4],[C,4],[B,3],[C,4]]"), "[C,4]");
  EXPECT_EQ(NeighbourFigureStart("[[C,4],[D,4],[C,4],[D,4],[C,4]]"), "[]");
  Term out;
  const Term runs = "[[G,4],[F,4],[E,4],[D,4],[C,4]]";
  // Four eighths fill the first 96 ticks and C the second 96. The run gives its first and third
  // pitches, G and E, and C stands alone.
  const Term notes = "[[0,[G,4],24],[0,[F,4],24],[0,[E,4],24],[0,[D,4],24],[0,[C,4],96]]";
  EXPECT_TRUE(DescendingRunMeasureChords(notes, runs, notes, 192, out));
  EXPECT_EQ(out, "[[96,[[G,4],[E,4]]],[96,[[C,4]]]]");
  // The notes are the same, but a length of 96 yields the first chord only: the length argument
  // sets how much is covered.
  EXPECT_TRUE(DescendingRunMeasureChords(notes, runs, notes, 96, out));
  EXPECT_EQ(out, "[[96,[[G,4],[E,4]]]]");
}

TEST(TriadsOfGapList, KeepsTheTriadsThatHoldThePitches)
{
  Term triples;
  // Four pitches give four triples. ASSERT is needed because the gap list below is built from
  // them.
  ASSERT_TRUE(TermListTriples("[[C,4],[E,4],[G,4],[A,4]]", triples));
  const Term gaps = NoteTripleDistances(triples);
  // C E G (gaps 4, 3) and C E A (4, 5) are triads; C G A (7, 2) and E G A (3, 2) are not.
  EXPECT_EQ(TriadsContainingPitch(gaps, "[C,4]"), "[[[C,4],[E,4],[G,4]],[[C,4],[E,4],[A,4]]]");
  EXPECT_EQ(TriadsContainingPitch(gaps, "[D,4]"), "[]");
  // A triad must hold both pitches. E and A meet in C, E, A; G and A share the triples C, G, A and
  // E, G, A, neither of which is a triad.
  EXPECT_EQ(ChordalTriplesWithPair(gaps, "[E,4]", "[A,4]"), "[[[C,4],[E,4],[A,4]]]");
  EXPECT_EQ(ChordalTriplesWithPair(gaps, "[G,4]", "[A,4]"), "[]");
}

TEST(ReturnRunFigures, EqualNotesAndOutlines)
{
  Term out;
  // Six notes in 144 ticks last 24 each. The top F is the fourth note, so the rise takes 4 * 24 =
  // 96 ticks and gives C and F, and the last two notes take 48 and give D.
  EXPECT_TRUE(EqualNoteTurnChords("[6,6]", "[[C,4],[D,4],[E,4],[F,4],[E,4],[D,4]]", 144, out));
  EXPECT_EQ(out, "[[96,[[C,4],[F,4]]],[48,[[D,4]]]]");
  // Started on D, the line reaches F at the third note, and one chord covers the whole 144 ticks.
  EXPECT_TRUE(EqualNoteTurnChords("[6,6]", "[[D,4],[E,4],[F,4],[E,4],[D,4],[C,4]]", 144, out));
  EXPECT_EQ(out, "[[144,[[E,4],[C,4]]]]");
  // Eight notes in 192 ticks split into halves of four. G, C, D, E loses the D between C and E,
  // and F, E, D, C gives its two ends.
  EXPECT_TRUE(EqualNoteTurnChords(
      "[8,8]", "[[G,4],[C,5],[D,5],[E,5],[F,5],[E,5],[D,5],[C,5]]", 192, out));
  EXPECT_EQ(out, "[[96,[[G,4],[C,5],[E,5]]],[96,[[F,5],[C,5]]]]");
  // Eight notes in a 3/4 bar: the chords share the bar as they share a 4/4 one.
  EXPECT_TRUE(EqualNoteTurnChords(
      "[8,8]", "[[C,4],[D,4],[E,4],[F,4],[G,4],[F,4],[E,4],[D,4]]", 144, out));
  EXPECT_EQ(out, "[[72,[[C,4],[F,4]]],[72,[[G,4],[D,4]]]]");
  // Just the pitch list of the summary is filled. The line tops out on F and ends on C.
  const Term summary = "[[],[],[[D,4],[E,4],[F,4],[E,4],[D,4],[C,4]],[]]";
  // The second argument starts on C4, the pitch the line ends on, so the outline from C to the top
  // F is returned.
  EXPECT_TRUE(TurnOutlinePair(summary, "[[0,[C,4],48],0]", out));
  EXPECT_EQ(out, "[[C,4],[F,4]]");
  // With D4 instead of the closing C4 the test fails and out is emptied.
  EXPECT_FALSE(TurnOutlinePair(summary, "[[0,[D,4],48],0]", out));
  EXPECT_EQ(out, "[]");
}

}  // namespace chordrules
