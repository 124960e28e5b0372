/*
 * Holds two clause families and the figure test behind the second. OtherCountFamily writes the
 * runs, or a rest chord for type 0, as one chord and cannot refuse. TenRunFamily checks the meter
 * and the boundary with the next segment, then sends the reversed runs through RunFigureByCount.
 */
#include "chordrules/internal/BeatFigureTests.h"
#include "chordrules/internal/NoteListOps.h"
#include "chordrules/internal/TermList.h"
#include "chordrules/rules/Families.h"

namespace chordrules {

namespace {

const Term kDummyNote = "[0,[R,0],48]";

bool RunsAsChord(const FamilyArgs& a, Term& out)
{
  out = a.type == 0 ? Fmt("[[%d,[[R,0]]]]", a.length)
                    : Fmt("[[%d,%s]]", a.length, a.runs.c_str());
  return true;
}

bool ScaleReturnHeldOn(const FamilyArgs& a, Term& out)
{
  int flag = 0;
  NoteListsBoundaryRelation(a.notes, a.cleanNext, flag);
  if (a.meter != "(4/4)" || flag == 0) {
    return false;
  }
  // Reversing and then dropping the head removes the last run: "[a,b,c]" becomes "[b,a]".
  const Term reversed = TermListSplit(TermListReverse(a.runs)).tail;
  Term tones;
  if (!RunFigureByCount(reversed, 10, tones)) {
    return false;
  }
  out = Fmt("[[%d,%s]]", a.length, tones.c_str());
  return true;
}

const Clause<FamilyArgs> kOtherCount[] = {{"RunsAsChord", RunsAsChord}};
const Clause<FamilyArgs> kTenRun[] = {{"ScaleReturnHeldOn", ScaleReturnHeldOn}};

}  // namespace

bool RunFigureByCount(const Term& pitches, int count, Term& out)
{
  switch (count) {
  case 6:
    // The search only answers yes or no here; the tones are pitches 1 and 3 of the list.
    if (IsEmpty(TurnFigureSearch(pitches, kDummyNote))) {
      return false;
    }
    out = Fmt("[%s,%s]", Nth(1, pitches).c_str(), Nth(3, pitches).c_str());
    return true;
  case 8: return ScaleReturnSix(pitches, kDummyNote, out);
  case 10: return ScaleReturnEight(pitches, kDummyNote, out);
  default: return false;
  }
}

bool OtherCountFamily(const FamilyArgs& args, Term& out)
{
  return RunClauses("OtherCountFamily", kOtherCount, args, out);
}

bool TenRunFamily(const FamilyArgs& args, Term& out)
{
  return RunClauses("TenRunFamily", kTenRun, args, out);
}

}  // namespace chordrules
