#pragma once

#include "chordrules/internal/TermText.h"

namespace chordrules {

/// One item "%d%s" per length: the length over the gcd of all lengths, then "R" when the pitch
/// at that position is the rest, else "N": [48,24,24] with a rest second gives [2N,1R,1N].
Term RhythmPatternFromLengths(const Term& lengths, const Term& pitches);

/// True when pattern is one of the accepted rhythm patterns for n (2, 3 or 4) pitches and the
/// grid unit in ticks (24, 48, 96, 192); false for any other n or unit. [any thread]
bool RhythmPatternAccepted(int n, int unit, const Term& pattern);

}  // namespace chordrules
