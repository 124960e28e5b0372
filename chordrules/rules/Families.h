#pragma once

#include "chordrules/internal/RuleTypes.h"

namespace chordrules {

// The rule families chosen by FamilyDispatch. Each takes the family arguments, tries its
// clauses in order and, when one succeeds, writes its chord list term into out and returns
// true; otherwise it returns false and leaves out alone. [rule program thread]

/// Segments of two pitch runs.
bool TwoRunFamily(const FamilyArgs& args, Term& out);
/// Segments of three pitch runs.
bool ThreeRunFamily(const FamilyArgs& args, Term& out);
/// Segments of four pitch runs.
bool FourRunFamily(const FamilyArgs& args, Term& out);
/// Segments of five pitch runs.
bool FiveRunFamily(const FamilyArgs& args, Term& out);
/// Segments of six pitch runs (its last clause halves the segment).
bool SixRunFamily(const FamilyArgs& args, Term& out);
/// Segments of seven pitch runs.
bool SevenRunFamily(const FamilyArgs& args, Term& out);
/// Segments of eight pitch runs.
bool EightRunFamily(const FamilyArgs& args, Term& out);
/// Segments of nine pitch runs.
bool NineRunFamily(const FamilyArgs& args, Term& out);
/// Segments of ten pitch runs: a scale and its return held into the next segment.
bool TenRunFamily(const FamilyArgs& args, Term& out);
/// Any other count (0, 1, 11 and more): the runs themselves, or the rest chord. Never fails.
bool OtherCountFamily(const FamilyArgs& args, Term& out);
/// Tried whenever the chosen family fails; may fail too.
bool FallbackFamily(const FamilyArgs& args, Term& out);

/// The reduced-segment alternative of the main rule over the prepared notes' arguments.
bool ReducedSegmentAlternative(const FamilyArgs& args, Term& out);

/// The figure test of the six-, eight- and ten-run families: a turn (6), a scale return of six
/// (8) or of eight (10) pitches; true with the chord tones in out. [any thread]
bool RunFigureByCount(const Term& pitches, int count, Term& out);

}  // namespace chordrules
