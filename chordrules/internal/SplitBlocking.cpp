/*
 * Recognises melodic figures that bind the two halves of a segment, which makes SegmentSplitRule
 * give up its half-measure clauses. SplitBlockingTests prepares the summary, the pitch runs and
 * the next segment's first pitch once and shares them among the figures for a 192-tick (4/4)
 * segment. It then searches the smoothed notes for a neighbour figure and last tests the approach
 * to the next segment. The raw notes feed the first group and the smoothed ones the later two, so
 * the same segment may look different to them.
 */
#include "chordrules/internal/SplitBlocking.h"
#include "chordrules/internal/Motion.h"

#include "chordrules/internal/BeatFigureTests.h"
#include "chordrules/internal/PitchOps.h"
#include "chordrules/internal/TermList.h"

namespace chordrules {

namespace {

bool TiedOverSixNote(const SegmentContext& c, const NoteListSummary& r)
{
  if (IsEmpty(c.next) || NoteTie(Nth(1, c.next)) != 1 || r.count != 6) {
    return false;
  }
  const Term& s = r.sounding;
  // The first five pitches mirror around the third, as in C D E D C; the sixth is counted but its
  // pitch is free.
  return Nth(1, s) == Nth(5, s) && Nth(2, s) == Nth(4, s) &&
         NoteListStepwiseRun(List3(Nth(1, s), Nth(2, s), Nth(3, s)));
}

bool FiveRunDescentReturn(const SegmentContext& c, const Term& runs, const Term& x)
{
  if (IsEmpty(c.next) || TermListLength(runs) != 5 || IsEmpty(runs) || Nth(3, runs) != Nth(5, runs)) {
    return false;
  }
  Term four;
  Term ignored;
  TermListTake(runs, 4, four, ignored);
  // A stepwise run keeps the first pair's direction, so testing that pair for "D" covers the whole
  // descent.
  if (!NoteListStepwiseRun(four) || MotionOf(Nth(1, runs), Nth(2, runs)).direction != "D") {
    return false;
  }
  if (Nth(2, runs) == x) {
    return true;
  }
  // For G F E D E the next segment must start on F (handled above) or lie 1, 3 or 4 semitones
  // below the last E; C, 4 below, fits, while D, 2 below, does not.
  const Motion m = MotionOf(Nth(5, runs), x);
  return m.direction == "D" && (m.distance == 1 || m.distance == 3 || m.distance == 4);
}

bool HalfThenFourEighths(const SegmentContext& c, const NoteListSummary& r, const Term& x)
{
  if (r.lengths != "[96,24,24,24,24]" || IsEmpty(c.next) || r.count != 5) {
    return false;
  }
  const Term& s = r.sounding;
  // The five notes descend by step and the next segment begins on the fourth of them, as in C B A
  // G F and then G.
  return Nth(4, s) == x && NoteListStepwiseRun(s) && MotionOf(Nth(1, s), Nth(2, s)).direction == "D";
}

bool FifthDownArpeggio(const NoteListSummary& r)
{
  if (r.count != 5) {
    return false;
  }
  const Term& s = r.sounding;
  const Motion m12 = MotionOf(Nth(1, s), Nth(2, s));
  const Motion m23 = MotionOf(Nth(2, s), Nth(3, s));
  const Motion m45 = MotionOf(Nth(4, s), Nth(5, s));
  const Term middle = List3(Nth(2, s), Nth(3, s), Nth(4, s));
  return m12.direction == "D" && m12.distance == 7 && m23.direction == "U" &&
         (m23.distance == 3 || m23.distance == 4) && m45.direction == "U" &&
         PitchDistance(Nth(1, s), Nth(5, s)) == 2 && NoteListStepwiseRun(middle) &&
         !NoteListSemitoneRun(middle);
}

bool ChordThenDescent(const SegmentContext& c, const Term& runs)
{
  if (TermListLength(runs) <= 5 || IsEmpty(runs)) {
    return false;
  }
  // The caller admits segments of 192 ticks here, so a cut at 96 yields the two halves.
  const Term halves = NoteListCutAndGroup(96, c.current);
  const Term h1 = Nth(1, halves);
  const Term h2 = Nth(2, halves);
  int flag = 0;
  NoteListsBoundaryRelation(h1, h2, flag);
  if (flag == 0) {
    return false;
  }
  const NoteListSummary r1 = NoteListSummaryRecord(h1);
  // Duplicates go before the chord test: four notes with one repeated pitch are judged as a triad,
  // and fewer than three distinct pitches fail.
  if ((r1.count != 3 && r1.count != 4) || !ChordOfPitchesTest(PitchListSort(Distinct(r1.sounding)))) {
    return false;
  }
  const Term w = NoteListPitchRuns(h2);
  return TermListLength(w) == 3 && !IsEmpty(w) && NoteListStepwiseRun(w) &&
         MotionOf(Nth(1, w), Nth(2, w)).direction == "D";
}

bool HeldApproachFromBothSides(const SegmentContext& c)
{
  const Term runs = NoteListPitchRuns(c.smoothed);
  if (TermListLength(runs) <= 2 || IsEmpty(runs)) {
    return false;
  }
  int flag = 0;
  NoteListsBoundaryRelation(c.smoothed, c.cleanNext, flag);
  if (flag == 0) {
    return false;
  }
  Term last3;
  // The result of the call below can be ignored because more than two runs were required above.
  Term ignored;
  TermListTakeLast(runs, 3, last3, ignored);
  if (!StepBetweenTest(Nth(1, last3), Nth(2, last3), Nth(3, last3)) || IsEmpty(c.cleanNext)) {
    return false;
  }
  const Term nextRuns = NoteListPitchRuns(c.cleanNext);
  // Compares the last run but one of this segment with the second run of the next, hence the need
  // for at least two runs there.
  return TermListLength(nextRuns) > 1 && Nth(2, last3) == Nth(2, nextRuns);
}

}  // namespace

bool SplitBlockingTests(const SegmentContext& c)
{
  const bool bar = c.meter == "(4/4)" && NoteListTotal(c.current) == 192;
  const NoteListSummary r = NoteListSummaryRecord(c.current);
  const Term runs = TermListCollapseRuns(r.sounding);
  // Computed even when next is "[]"; the figures that use x test for that first, and a new one
  // must do the same.
  const Term x = NotePitch(Nth(1, c.next));
  if (bar && (TiedOverSixNote(c, r) || FiveRunDescentReturn(c, runs, x) ||
              HalfThenFourEighths(c, r, x) || FifthDownArpeggio(r) || ChordThenDescent(c, runs))) {
    return true;
  }
  const Term smoothedRuns = NoteListPitchRuns(c.smoothed);
  // The length is checked again because the earlier check measured the raw notes, not the smoothed
  // ones.
  if (NoteListTotal(c.smoothed) == 192 && c.meter == "(4/4)" &&
      TermListLength(smoothedRuns) > 5 && !IsEmpty(smoothedRuns) &&
      !IsEmpty(CambiataSearch(c.smoothed))) {
    return true;
  }
  // Unlike the figures above, this one applies in any meter and at any length.
  return HeldApproachFromBothSides(c);
}

bool ChordOfPitchesTest(const Term& sorted)
{
  const int n = IsEmpty(sorted) ? 0 : TermListLength(sorted);
  if (n == 3) {
    Term triples;
    TermListTriples(sorted, triples);
    return !IsEmpty(PairListSelectByKeys(NoteTripleDistances(triples)));
  }
  if (n == 4) {
    // PitchDistance drops the sign, so the pitches must arrive ascending for the gaps to mean
    // anything. [C,4], [E,4], [G,4], [B,4] gives the listed [4,3,4]; moving C up to [C,5] gives
    // [3,4,1], which is not listed. The text has no spaces, as in the table.
    const Term gaps = Fmt("[%d,%d,%d]", PitchDistance(Nth(1, sorted), Nth(2, sorted)),
                          PitchDistance(Nth(2, sorted), Nth(3, sorted)),
                          PitchDistance(Nth(3, sorted), Nth(4, sorted)));
    return TermListMember(gaps, kSeventhGapTable);
  }
  return false;
}

Term FourNoteCombinations(const Term& list)
{
  if (IsEmpty(list)) {
    return kEmpty;
  }
  if (TermListLength(list) <= 4) {
    return TermWrap(list);
  }
  return TermListCombinations(list, 4, TermListTriples);
}

Term CambiataSearch(const Term& notes)
{
  Term kept = kEmpty;
  for (Term rest = notes; !IsEmpty(rest);) {
    TermSplit split = TermListSplit(rest);
    // Short rests are skipped so that a figure may span them; a longer rest stays in the list as
    // an element between the notes.
    if (!IsRestNote(split.head) || NoteLength(split.head) > 48) {
      kept = Appended(kept, split.head);
    }
    rest = split.tail;
  }
  if (IsEmpty(kept) || TermListLength(kept) <= 3) {
    return kEmpty;
  }
  const Term pitches = TermListColumn(2, kept);
  // The window moves on by one pitch at a time, so overlapping figures are examined and the
  // earliest match is returned.
  for (Term rest = pitches; TermListLength(rest) >= 4 && !IsEmpty(rest);
       rest = TermListSplit(rest).tail) {
    const Term p1 = Nth(1, rest);
    const Term p2 = Nth(2, rest);
    const Term p3 = Nth(3, rest);
    const Term p4 = Nth(4, rest);
    const Motion m12 = MotionOf(p1, p2);
    const Motion m23 = MotionOf(p2, p3);
    const Motion m34 = MotionOf(p3, p4);
    const bool turns = (m12.direction == "U" && m23.direction == "D") ||
                       (m12.direction == "D" && m23.direction == "U");
    // The middle interval may have any size. [C,4], [D,4], [B,3], [C,4] goes up 2, down 3 and up
    // 1, so the result is [[D,4],[B,3]].
    if (p1 == p4 && IsStep(m12.distance) && IsStep(m34.distance) && turns) {
      return Fmt("[%s,%s]", p2.c_str(), p3.c_str());
    }
  }
  return kEmpty;
}

bool TermListTakeLast(const Term& list, int n, Term& last, Term& rest)
{
  const int length = TermListLength(list);
  // Both outputs are filled even on failure, so a caller that needs exactly n elements has to
  // check the result.
  if (n <= 0 || n > length) {
    last = list;
    rest = kEmpty;
    return false;
  }
  if (n == length) {
    last = list;
    rest = kEmpty;
    return true;
  }
  // TermListTake cuts from the front, so the outputs swap places: for five elements and n = 3, two
  // go to rest and the remaining three to last.
  return TermListTake(list, length - n, rest, last);
}

}  // namespace chordrules
