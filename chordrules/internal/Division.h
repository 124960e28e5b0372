#pragma once

#include "chordrules/internal/RuleTypes.h"

namespace chordrules {

/// The division alternative: melodic figures written directly, six eighths in two or three
/// parts, three beats, two pitches held on, or a tie across the middle of 288 ticks; each part
/// goes through the family dispatch. [rule program thread]
bool SegmentDivisionRules(const SegmentContext& context, Term& out);

/// Type 1 to 3 of six merged eighths with the leaps of a broken chord; 4 for any other six;
/// false unless the notes are six sounding eighths. [any thread]
bool SixEighthsPatternType(const Term& merged, int& type);

/// "%d/%d" of the leading integer of a position term plus num/den, reduced. [any thread]
Term PositionPlus(const Term& position, int numerator, int denominator);

}  // namespace chordrules
