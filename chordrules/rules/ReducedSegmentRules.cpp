/*
 * Gives a segment a second reading after its neighbour tones are flattened, for cases where four
 * notes remain. Both rules compute the reduction themselves and share no state, and
 * ReducedSegmentAlternative passes them to RunClauses as one table.
 */
#include "chordrules/internal/NoteListOps.h"
#include "chordrules/internal/Motion.h"
#include "chordrules/internal/PitchOps.h"
#include "chordrules/internal/TermList.h"
#include "chordrules/rules/Families.h"
#include "chordrules/rules/FourPitchOutlineRules.h"
#include "chordrules/rules/NeighbourToneReduction.h"

namespace chordrules {

namespace {

// Needs a next segment that begins with a continuation. The four pitches must rise 3, fall 7 and
// rise 5 semitones: A C F Bb fits and gives one chord of A and C.
bool ReducedLeapFigureRule(const FamilyArgs& a, Term& out)
{
  const Term z = NeighbourToneReduction(a.notes, a.nextStart, a.cleanNext);
  const NoteListSummary r = NoteListSummaryRecord(z);
  if (r.count != 4 || IsEmpty(a.cleanNext) || NoteTie(Nth(1, a.cleanNext)) != 1) {
    return false;
  }
  const Term r1 = Nth(1, r.sounding);
  const Term r2 = Nth(2, r.sounding);
  const Term r3 = Nth(3, r.sounding);
  const Term r4 = Nth(4, r.sounding);
  if (!Moves(r1, r2, "U", 3) || !Moves(r2, r3, "D", 7) || !Moves(r3, r4, "U", 5)) {
    return false;
  }
  out = Fmt("[[%d,[%s,%s]]]", a.length, r1.c_str(), r2.c_str());
  return true;
}

bool ReducedGridRule(const FamilyArgs& a, Term& out)
{
  const Term z = NeighbourToneReduction(a.notes, a.nextStart, a.cleanNext);
  const Term g = NoteListGridForDuple(a.meter, z);
  const Term m = NoteListMergeNeighbours(g);
  // The carried end is silenced just for the count of four; the outline rules still receive it,
  // through both the grid and the merged summary.
  const Term j = NoteListSilenceCarriedEnd(m, a.cleanNext);
  if (NoteListSummaryRecord(NoteListMergeNeighbours(j)).count != 4) {
    return false;
  }
  return FourPitchOutlineRules(a.current, g, a.length, NoteListSummaryRecord(m).summary, out);
}

const Clause<FamilyArgs> kReducedSegmentRules[] = {
    {"ReducedGridRule", ReducedGridRule},
    {"ReducedLeapFigureRule", ReducedLeapFigureRule},
};

}  // namespace

bool ReducedSegmentAlternative(const FamilyArgs& args, Term& out)
{
  return RunClauses("ReducedSegmentRules", kReducedSegmentRules, args, out);
}

}  // namespace chordrules
