/*
 * Looks for figures that cross or open a segment and picks its chord from them. The clauses run in
 * table order: two look for a small step that turns back across a boundary, two for a neighbour
 * figure whose middle pitch returns on the other side, and the last tests the first five runs
 * alone. The boundary clauses need a neighbouring segment with enough pitches and write out only
 * when all their tests hold.
 */
#include "chordrules/internal/Motion.h"
#include "chordrules/rules/Families.h"
#include "chordrules/rules/HalfMeasureChoices.h"

namespace chordrules {

namespace {

Term CollapsedSounding(const Term& notes)
{
  // Repeats are collapsed so that the last two entries, or the first two, are a real move between
  // different pitches.
  return TermListCollapseRuns(NoteListSummaryRecord(notes).sounding);
}

// The best-ranked consonant pair of the segment's pitches that holds x, else [x].
Term ToneChoice(const FamilyArgs& a, const Term& x)
{
  const Term entry = NoteListFindInSet(x, SortedPitchesOfThirdField(a.record.summary));
  return IsEmpty(entry) ? TermWrap(x) : Nth(2, entry);
}

bool TurnsThroughTheBoundary(const Term& a, const Term& b, const Term& c, const Term& d)
{
  if (PitchDistance(a, b) != 1 || PitchDistance(b, c) != 2) {
    return false;
  }
  // The first move goes one way and the next two go the other, as in U, D, D. Distances are tested
  // for the first two moves only; the last may have any size.
  const Term d1 = MotionOf(a, b).direction;
  const Term d2 = MotionOf(b, c).direction;
  const Term d3 = MotionOf(c, d).direction;
  return (d1 == "U" && d2 == "D" && d3 == "D") || (d1 == "D" && d2 == "U" && d3 == "U");
}

// The third pitch when each of the first two lies a step from it, else "[]".
Term StepNeighbourOfFirstThree(const Term& three)
{
  const Term w = FirstWindow(three, 3, [](const Term& e) {
    // Only the distances to the third pitch are tested; the first two may lie any distance apart.
    return IsStep(PitchDistance(Nth(1, e), Nth(3, e))) &&
           IsStep(PitchDistance(Nth(2, e), Nth(3, e)));
  });
  return IsEmpty(w) ? kEmpty : Nth(3, w);
}

bool FallbackStepIntoNext(const FamilyArgs& a, Term& out)
{
  const int n = CountOf(a.runs);
  if (!ShortGap(a.notes, a.cleanNext) || n <= 1 || IsEmpty(a.cleanNext)) {
    return false;
  }
  const Term f = CollapsedSounding(a.cleanNext);
  if (CountOf(f) <= 1) {
    return false;
  }
  // n is at least 2 here. With n = 1, Nth(0) would be read as Nth(1) and both pitches would be the
  // same run.
  const Term l1 = Nth(n - 1, a.runs);
  const Term l2 = Nth(n, a.runs);
  if (!TurnsThroughTheBoundary(l1, l2, Nth(1, f), Nth(2, f))) {
    return false;
  }
  out = OneChord(a.length, ToneChoice(a, l2));
  return true;
}

bool FallbackStepFromPrevious(const FamilyArgs& a, Term& out)
{
  if (!ShortGap(a.cleanPrevious, a.notes) || IsEmpty(a.cleanPrevious) || CountOf(a.runs) < 2) {
    return false;
  }
  const Term m = CollapsedSounding(a.cleanPrevious);
  const int k = CountOf(m);
  if (k <= 1) {
    return false;
  }
  const Term p2 = Nth(2, a.runs);
  // The mirror of FallbackStepIntoNext: the last two pitches of the previous segment meet the
  // first two runs of this one, and the second run here is the chosen tone.
  if (!TurnsThroughTheBoundary(Nth(k - 1, m), Nth(k, m), Nth(1, a.runs), p2)) {
    return false;
  }
  out = OneChord(a.length, ToneChoice(a, p2));
  return true;
}

bool FallbackNeighbourIntoNext(const FamilyArgs& a, Term& out)
{
  const int n = CountOf(a.runs);
  if (n <= 2 || BoundaryFlag(a.notes, a.cleanNext) != 1 || IsEmpty(a.cleanNext)) {
    return false;
  }
  const Term last3 = List3(Nth(n - 2, a.runs), Nth(n - 1, a.runs), Nth(n, a.runs));
  // Read without collapsing, so Nth(2, next) is the second entry as it stands, repeats included.
  const Term next = NoteListSummaryRecord(a.cleanNext).sounding;
  if (IsEmpty(StepNeighbourOfFirstThree(last3)) || CountOf(next) <= 1 ||
      Nth(2, last3) != Nth(2, next)) {
    return false;
  }
  out = OneTone(a.length, Nth(3, last3));
  return true;
}

bool FallbackNeighbourFromPrevious(const FamilyArgs& a, Term& out)
{
  if (BoundaryFlag(a.cleanPrevious, a.notes) != 1 || IsEmpty(a.cleanPrevious)) {
    return false;
  }
  const Term m = CollapsedSounding(a.cleanPrevious);
  const int k = CountOf(m);
  if (k <= 2) {
    return false;
  }
  const Term last3 = List3(Nth(k - 2, m), Nth(k - 1, m), Nth(k, m));
  // With a single run this is "[]", which the count test below turns away.
  const Term p2 = Nth(2, a.runs);
  if (IsEmpty(StepNeighbourOfFirstThree(last3)) || CountOf(a.runs) < 2 || Nth(2, last3) != p2) {
    return false;
  }
  out = OneTone(a.length, p2);
  return true;
}

bool FallbackNeighbourWindow(const FamilyArgs& a, Term& out)
{
  if (CountOf(a.runs) <= 4) {
    return false;
  }
  Term firstFive;
  Term ignored;
  // More than four runs are certain here, so the cut at five succeeds and its flag can be dropped.
  TermListTake(a.runs, 5, firstFive, ignored);
  const Term x = NeighbourFigureStart(firstFive);
  if (IsEmpty(x)) {
    return false;
  }
  return FallbackHalfChoices(a.current, ToneChoice(a, x), a.notes, a.length, a.runs, out);
}

const Clause<FamilyArgs> kFallbackClauses[] = {
    {"FallbackStepIntoNext", FallbackStepIntoNext},
    {"FallbackStepFromPrevious", FallbackStepFromPrevious},
    {"FallbackNeighbourIntoNext", FallbackNeighbourIntoNext},
    {"FallbackNeighbourFromPrevious", FallbackNeighbourFromPrevious},
    {"FallbackNeighbourWindow", FallbackNeighbourWindow},
};

}  // namespace

bool FallbackFamily(const FamilyArgs& args, Term& out)
{
  return RunClauses("FallbackFamily", kFallbackClauses, args, out);
}

}  // namespace chordrules
