#pragma once

#include "chordrules/internal/TermText.h"

namespace chordrules {

/// The chords of a reduced segment that sounds four pitches, read as quarters, eighths, halves,
/// runs or repeated names. current is C, grid the reduced notes on the quarter grid (G), record
/// the summary text of G merged. False when none of its alternatives applies.
bool FourPitchOutlineRules(const Term& current, const Term& grid, int length, const Term& record,
                           Term& out);

/// The elements of a that are members of b, in a's order. [any thread]
Term TermListCommon(const Term& a, const Term& b);

/// True when two pitches of the list form a second or a seventh (i2, i2b, i7, i7b).
bool PitchListHasSecondOrSeventh(const Term& pitches);

}  // namespace chordrules
