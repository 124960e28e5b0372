/*
 * Decides whether a segment is analysed as two halves and, if so, builds its chord list from both.
 * SegmentSplitRule cuts the segment once at half its raw length and hands that cut to the clauses,
 * which are tried in table order until one succeeds. The clause for many pitches runs before the
 * blocking tests, the half-measure clauses after them. An accepting clause ends in Concatenated or
 * Merged, which recurse into the halves, so the recursion starts after the clause's own conditions
 * have held.
 */
#include "chordrules/internal/SegmentSplit.h"

#include "chordrules/internal/ChordSpanMerge.h"
#include "chordrules/internal/HalfSplitTests.h"
#include "chordrules/internal/MainRule.h"
#include "chordrules/internal/PitchOps.h"
#include "chordrules/internal/SplitBlocking.h"
#include "chordrules/internal/TermList.h"

namespace chordrules {

namespace {

struct SplitArgs {
  // A reference: the SegmentContext must outlive this struct, which holds because SegmentSplitRule
  // builds and uses it within one call.
  const SegmentContext& context;
  int total;            // T: length of the raw current melody term
  HalvesRecord halves;  // cut at T / 2
};

void Recurse(const SplitArgs& a, Term& out1, Term& out2)
{
  HalvesRecursion(a.halves, a.context.nextStart, a.context.meter, a.context.tones, out1, out2);
}

// Returns true unconditionally, as Merged does, so that a clause can end in "conditions &&
// Concatenated(a, out)" and leave out unwritten when a condition fails.
bool Concatenated(const SplitArgs& a, Term& out)
{
  Term out1;
  Term out2;
  Recurse(a, out1, out2);
  out = TermListAppend(out1, out2);
  return true;
}

bool Merged(const SplitArgs& a, Term& out)
{
  Term out1;
  Term out2;
  Recurse(a, out1, out2);
  int single = 0;
  out = ChordSpanMerge(out1, out2, single);
  return true;
}

bool SplitManyPitches(const SplitArgs& a, Term& out)
{
  // Distinct compares whole pitch terms, so one name in two octaves counts twice towards the
  // eleven.
  const Term distinct = Distinct(NoteListSummaryRecord(a.context.smoothed).sounding);
  return TermListLength(distinct) >= 11 && !IsEmpty(distinct) && Concatenated(a, out);
}

bool HalfSplitLeapRun(const SplitArgs& a, Term& out)
{
  const SegmentContext& c = a.context;
  if (c.meter != "(4/4)" || a.total != 192) {
    return false;
  }
  const NoteListSummary r = NoteListSummaryRecord(NoteListMergeNeighbours(c.smoothed));
  if (ReadInt(Nth(1, r.lengths)) < 96) {
    return false;
  }
  const Term w = TermListCollapseRuns(r.sounding);
  const int n = TermListLength(w);
  if (IsEmpty(w) || (n != 4 && n != 5)) {
    return false;
  }
  // The figure is a leap followed by a run of three steps one way: [C,4], [G,4], [F,4], [E,4]
  // moves 7 semitones, then 2 and 1 down. A fifth pitch is allowed but not compared.
  if (PitchDistance(Nth(1, w), Nth(2, w)) <= 2) {
    return false;
  }
  const Term run = Fmt("[%s,%s,%s]", Nth(2, w).c_str(), Nth(3, w).c_str(), Nth(4, w).c_str());
  if (!NoteListStepwiseRun(run) || !SingleRestAtMiddle(c.current, a.halves.current2)) {
    return false;
  }
  return Concatenated(a, out);
}

bool HalfSplitTrill(const SplitArgs& a, Term& out)
{
  const SegmentContext& c = a.context;
  // (4/4) and (3/4) restrict the total length; any other meter passes with whatever length it has.
  const bool lengthFits = c.meter == "(4/4)"   ? (a.total == 192 || a.total == 96)
                          : c.meter == "(3/4)" ? a.total == 288
                                               : true;
  return lengthFits && TrillTest(NoteListPitchRuns(c.smoothed)) && Merged(a, out);
}

bool HalfSplitChordPair(const SplitArgs& a, Term& out)
{
  const SegmentContext& c = a.context;
  return c.meter == "(4/4)" && (a.total == 192 || a.total == 96) &&
         ChordPairSplitTest(c.smoothed, c.cleanNext, c.current) && Merged(a, out);
}

bool HalfSplitTiedMiddle(const SplitArgs& a, Term& out)
{
  const SegmentContext& c = a.context;
  if (c.meter != "(4/4)" || a.total != 192 ||
      !HalfSplitPermission(c.previous, c.current, c.next, c.smoothed, c.cleanNext)) {
    return false;
  }
  const HalvesRecord& h = a.halves;
  // This test does not decide whether to split, just how the two chord lists are joined; both
  // branches succeed.
  if (HalfMergeTest(c.current, h.current1, h.current2, c.smoothed, h.smoothed1, h.smoothed2,
                    c.cleanNext)) {
    return Merged(a, out);
  }
  return Concatenated(a, out);
}

// Order is significant: a 192-tick segment in (4/4) can meet several of these conditions, and the
// first success decides between merging and concatenating.
const Clause<SplitArgs> kHalfMeasureSplits[] = {
    {"HalfSplitLeapRun", HalfSplitLeapRun},
    {"HalfSplitTrill", HalfSplitTrill},
    {"HalfSplitChordPair", HalfSplitChordPair},
    {"HalfSplitTiedMiddle", HalfSplitTiedMiddle},
};

const Clause<SplitArgs> kManyPitches[] = {{"SplitManyPitches", SplitManyPitches}};

}  // namespace

bool SegmentSplitRule(const SegmentContext& c, Term& out)
{
  const int total = NoteListTotal(c.current);
  const SplitArgs args{c, total,
                       SegmentHalves(total / 2, c.previous, c.current, c.next, c.smoothed,
                                     c.cleanPrevious, c.cleanNext)};
  // Placed ahead of the blocking tests, so eleven distinct pitches split the segment even when a
  // blocking figure is present.
  if (RunClauses("SegmentSplitRule", kManyPitches, args, out)) {
    return true;
  }
  if (SplitBlockingTests(c)) {
    return false;
  }
  return RunClauses("SegmentSplitRule", kHalfMeasureSplits, args, out);
}

}  // namespace chordrules
