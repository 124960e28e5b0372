#pragma once

#include "chordrules/internal/RuleTypes.h"

namespace chordrules {

/// The split alternative: halves the segment at T / 2 (T the raw length) when many pitches
/// sound, or, unless a split-blocking figure holds, when one of the half-measure split rules
/// applies; the halves' chord lists are concatenated or merged. [rule program thread]
bool SegmentSplitRule(const SegmentContext& context, Term& out);

}  // namespace chordrules
