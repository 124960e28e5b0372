#pragma once

#include "chordrules/internal/RuleTypes.h"

namespace chordrules {

/// How the second half of a whole measure answers a rise in the first: its number of pitch
/// runs, and whether they must move by steps.
struct HalfAnswer {
  int runs = 2;
  bool stepwise = false;
};

/// A whole 4/4 measure whose first half rises by scale steps a1 a2 a3 and falls a fourth to a4,
/// tied into the second half, which starts on a4 and ends on a3 in `answer`'s shape: writes
/// two half-measure chords [a1,a3] and [a3,a4]. [rule program thread]
bool RiseFallLinkedHalves(const FamilyArgs& a, HalfAnswer answer, Term& out);

/// A whole 4/4 measure whose first half rises by scale steps a1 a2 a3 and whose second half
/// starts a fourth below a3 on b1 and ends on a3 in `answer`'s shape: writes two half-measure
/// chords [a1,a3] and [a3,b1]. [rule program thread]
bool RiseFallHalves(const FamilyArgs& a, HalfAnswer answer, Term& out);

}  // namespace chordrules
