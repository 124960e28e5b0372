#pragma once
// The chooser of a four-run span that moves one way: the run classified as a leap then two
// steps or two steps then a leap, and its chords chosen from the current melody's first three
// notes, its two half measures and its first two quarters.

#include "chordrules/internal/TermText.h"

namespace chordrules {

/// 1 for a leap then two steps (d12 > 2, d23 and d34 steps), 2 for two steps then a leap
/// (d12 and d23 steps, d34 > 2), else 0.
int RuleThreeClauseChoice(int d12, int d23, int d34);

/// The chord list of a one-way run from the current melody, its length and the reduced span cut
/// at the quarter grid; false when no alternative applies. [any thread]
bool GridRunChoice(const Term& current, int length, const Term& grid, Term& out);

}  // namespace chordrules
