#pragma once

#include "chordrules/internal/TermText.h"

namespace chordrules {

/// 1 when the first note (equal neighbours merged, one leading rest dropped) lasts more than
/// half of length, a rest right after it counting with it. [any thread]
int FirstNoteHeldTest(const Term& notes, int length);

/// The chords of a third leap over a 192-tick segment from the first two pitches of runs: one
/// chord of [p1,p2] when p1 is held or p2 enters late, else two half-measure chords. False when
/// the second half gives no tone. [any thread]
bool ThirdLeapRules(const Term& runs, const Term& notes, Term& out);

}  // namespace chordrules
