/*
 * Each clause tests the shape of the reduced, grid-cut span and goes on to the chords only when
 * that shape fits. Proposed tones then pass through a check against the current melody, while the
 * one-way run leaves the choice to GridRunChoice. A false return leaves out unwritten, so the
 * clauses can be tried one after another; they share no state.
 */
#include "chordrules/rules/FourRunGridClauses.h"

#include "chordrules/internal/Motion.h"
#include "chordrules/rules/FourRunToneChecks.h"
#include "chordrules/rules/GridRunChoice.h"
#include "chordrules/rules/NeighbourToneReduction.h"
#include "chordrules/rules/ThreeRunLaterRules.h"

namespace chordrules {

namespace {

/// The span's neighbour-tone reduction cut at the quarter grid for duple meters.
Term ReducedGrid(const FamilyArgs& a)
{
  return NoteListGridForDuple(a.meter, NeighbourToneReduction(a.notes, a.nextStart, a.cleanNext));
}

/// Of three pitches, the two a leap (3 to 9 semitones) apart when the remaining one lies a step
/// from its neighbour; false otherwise.
bool LeapPairOfThree(const Term& pitches, Term& a, Term& b)
{
  // The pair comes back in list order, not sorted by pitch. Distances 2 then 5 give z2 and z3, 5
  // then 2 give z1 and z2; a distance of 10 is too wide for the leap.
  const Term z1 = Nth(1, pitches), z2 = Nth(2, pitches), z3 = Nth(3, pitches);
  const auto leap = [](int d) { return d >= 3 && d <= 9; };
  if (IsStep(PitchDistance(z1, z2)) && leap(PitchDistance(z2, z3))) {
    a = z2;
    b = z3;
    return true;
  }
  if (IsStep(PitchDistance(z2, z3)) && leap(PitchDistance(z1, z2))) {
    a = z1;
    b = z2;
    return true;
  }
  return false;
}

}  // namespace

bool FourRunAssignedLeapPair(const FamilyArgs& a, Term& out)
{
  const Term m1 = NoteListMergeNeighbours(ReducedGrid(a));
  const NoteListSummary s1 = NoteListSummaryRecord(m1);
  // The count is taken before and after NoteListSilenceCarriedEnd: 3 or 4 entries before, exactly
  // 3 after. The pitches tested are those of the second summary.
  const NoteListSummary s2 =
      NoteListSummaryRecord(NoteListMergeNeighbours(NoteListSilenceCarriedEnd(m1, a.cleanNext)));
  Term low, high;
  if ((s1.count != 3 && s1.count != 4) || s2.count != 3 || !LeapPairOfThree(s2.sounding, low, high)) {
    return false;
  }
  FourPitchMelodyRules(a.current, a.length, TwoTones(a.length, low, high), out);
  return true;
}

bool FourRunAssignedScaleRun(const FamilyArgs& a, Term& out)
{
  const Term grid = ReducedGrid(a);
  const Term merged = NoteListMergeNeighbours(grid);
  Term q = NoteListSummaryRecord(merged).sounding;
  // A set boundary flag takes the last pitch out of the run, so five pitches become the four
  // needed and four become too few. A lone pitch is kept.
  if (BoundaryFlag(merged, a.cleanNext) == 1 && CountOf(q) > 1) {
    Term first, last;
    TermListTake(q, CountOf(q) - 1, first, last);
    q = first;
  }
  if (CountOf(q) != 4) {
    return false;
  }
  const Motion m12 = MotionOf(Nth(1, q), Nth(2, q));
  const Motion m23 = MotionOf(Nth(2, q), Nth(3, q));
  const Motion m34 = MotionOf(Nth(3, q), Nth(4, q));
  // Any direction but U or D fails at once, and the later moves must match the first. Distances 2,
  // 2, 2 have no leap and give 0.
  if ((m12.direction != "U" && m12.direction != "D") || m23.direction != m12.direction ||
      m34.direction != m12.direction ||
      RuleThreeClauseChoice(m12.distance, m23.distance, m34.distance) == 0) {
    return false;
  }
  // The unmerged grid is passed, because GridRunChoice counts its entries. It may still find no
  // chords and return false.
  return GridRunChoice(a.current, a.length, grid, out);
}

bool FourRunAssignedLongFirstNote(const FamilyArgs& a, Term& out)
{
  const Term grid = ReducedGrid(a);
  const int total = NoteListTotal(grid);
  const NoteListSummary y = NoteListSummaryRecord(RestFreeMerged(grid));
  const Term p = y.sounding;
  // The first note needs strictly more than half: with a total of 192, 96 fails and 97 passes.
  if (CountOf(p) != 4 || ReadInt(Nth(1, y.lengths)) <= total / 2 ||
      !IsStep(PitchDistance(Nth(1, p), Nth(2, p))) || PitchDistance(Nth(2, p), Nth(3, p)) <= 2) {
    return false;
  }
  const Term y2 = Nth(2, p);
  // The DMY entries only fill positions, so that the last three pitches form the third field. The
  // long first pitch is thus no candidate for a partner.
  const Term record = Fmt("[DMY1,DMY2,%s,DMY3]", List3(y2, Nth(3, p), Nth(4, p)).c_str());
  const Term pair = NoteListFindInSet(y2, SortedPitchesOfThirdField(record));
  const Term k = IsEmpty(pair) ? OneTone(total, y2) : OneChord(total, Nth(2, pair));
  FourthChordCheck(a.current, total, k, out);
  return true;
}

}  // namespace chordrules
