/*
 * Matches a whole bar whose first half climbs three scale steps and whose second half starts a
 * fourth lower and returns to the top. The two rules differ in whether that lower pitch is already
 * reached in the first half and held over the middle.
 */
#include "chordrules/rules/RiseFallHalves.h"

#include "chordrules/internal/Motion.h"
#include "chordrules/rules/SpanShapes.h"

namespace chordrules {

namespace {

// The second half's runs h.b: `answer.runs` of them, ending on `last`, by steps if asked.
bool Answers(const RunHalves& h, HalfAnswer answer, const Term& last)
{
  // The count is tested first, so the pitch at place answer.runs is the last one of the half.
  return CountOf(h.b) == answer.runs && Nth(answer.runs, h.b) == last &&
         (!answer.stepwise || NoteListStepwiseRun(h.b));
}

}  // namespace

bool RiseFallLinkedHalves(const FamilyArgs& a, HalfAnswer answer, Term& out)
{
  if (!WholeBar(a)) {
    return false;
  }
  const RunHalves h = HalvesOf(a.notes);
  const Term a3 = Nth(3, h.a);
  const Term a4 = Nth(4, h.a);
  // For C D E B tied into B C D E, the chords are [C,E] and [E,B].
  if (BoundaryFlag(h.h1, h.h2) != 1 || CountOf(h.a) != 4 ||
      !ScaleUp(List3(Nth(1, h.a), Nth(2, h.a), a3)) || !Moves(a3, a4, "D", 5) ||
      Nth(1, h.b) != a4 || !Answers(h, answer, a3)) {
    return false;
  }
  out = TwoHalves(Nth(1, h.a), a3, a3, a4);
  return true;
}

bool RiseFallHalves(const FamilyArgs& a, HalfAnswer answer, Term& out)
{
  if (!WholeBar(a)) {
    return false;
  }
  const RunHalves h = HalvesOf(a.notes);
  const Term a3 = Nth(3, h.a);
  const Term b1 = Nth(1, h.b);
  // The fall is measured across the middle of the bar, from the third run to the first of the
  // second half.
  if (CountOf(h.a) != 3 || !ScaleUp(List3(Nth(1, h.a), Nth(2, h.a), a3)) ||
      !Moves(a3, b1, "D", 5) || !Answers(h, answer, a3)) {
    return false;
  }
  out = TwoHalves(Nth(1, h.a), a3, a3, b1);
  return true;
}

}  // namespace chordrules
