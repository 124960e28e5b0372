#pragma once
// The clauses of the four-run family that judge the span after its neighbour-tone reduction,
// cut at the quarter grid for duple meters: a leap pair among three pitches, a run in one
// direction, and a long first note.

#include "chordrules/internal/RuleTypes.h"

namespace chordrules {

/// Three reduced pitches of which two lie a step apart and the other a leap away: the leap's
/// two tones, confirmed against the current melody.
bool FourRunAssignedLeapPair(const FamilyArgs& a, Term& out);
/// Four reduced pitch runs in one direction, a leap then two steps or two steps then a leap:
/// the grid-run chooser decides.
bool FourRunAssignedScaleRun(const FamilyArgs& a, Term& out);
/// Four reduced pitches whose first note holds over half the span, a step then a leap: the
/// second pitch with its best partner, kept unless it forms a fourth whose lower tone's fifth
/// sounds in the melody.
bool FourRunAssignedLongFirstNote(const FamilyArgs& a, Term& out);

}  // namespace chordrules
