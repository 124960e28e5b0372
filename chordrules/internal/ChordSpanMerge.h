#pragma once

#include "chordrules/internal/TermText.h"

namespace chordrules {

/// A followed by B; when each holds one record with tones, the two spans are fused by
/// ChordPairMerge. single is 1 when the result is one span. [any thread]
Term ChordSpanMerge(const Term& a, const Term& b, int& single);

/// Fuses a two-record chord list into one record when the tones belong together (equal, one
/// inside the other, one triad, two tones that are no second or seventh, the same names);
/// otherwise returns the input. [any thread]
Term ChordPairMerge(const Term& pair);

/// Gap pairs of a major or minor triad in root position or an inversion.
inline const Term kTriadGapTableB = "[[3,4],[4,5],[5,3],[4,3],[3,5],[5,4]]";

}  // namespace chordrules
