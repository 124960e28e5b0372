#pragma once

#include "chordrules/internal/RuleTypes.h"

namespace chordrules {

/// Alternative 21 of the three-run family: the neighbour-reduced figure as a third span or a
/// falling outline. [rule program thread]
bool AssignedSegmentRules(const FamilyArgs& args, Term& out);

/// Alternative 22: three distinct pitches s1 s2 s3 by their contour and durations.
bool DistinctThreeRules(const FamilyArgs& args, Term& out);

/// Alternative 23: step, end-tone and leap figures of the reduced segment on the quarter grid.
bool DupleGridRules(const FamilyArgs& args, Term& out);

/// Alternative 24: a last note held into the next segment released, three pitches left.
bool ReleasedRunRule(const FamilyArgs& args, Term& out);

/// Confirms or replaces the chord list k by the current melody's own pitches (never fails).
void FourPitchMelodyRules(const Term& current, int length, const Term& k, Term& out);

}  // namespace chordrules
