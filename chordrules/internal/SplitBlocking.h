#pragma once

#include "chordrules/internal/RuleTypes.h"

namespace chordrules {

/// True when one of seven figures binds the halves of the segment (a turn or scale across the
/// middle, an arpeggio running on by step, a neighbour figure, an ending approached from both
/// sides and held on); the half-measure split rules are then not tried. [any thread]
bool SplitBlockingTests(const SegmentContext& context);

/// True for three sorted pitches forming a triad of kTriadGapTable, or four forming a seventh
/// chord of kSeventhGapTable.
bool ChordOfPitchesTest(const Term& sorted);

/// Gap triples of four sorted pitches that count as a seventh chord.
inline const Term kSeventhGapTable = "[[4,3,4],[3,4,3],[4,3,3],[3,3,4],[3,3,3]]";

/// The four-element combinations of a list ("[list]" for four or fewer, "[]" for "[]").
Term FourNoteCombinations(const Term& list);

/// "[p2,p3]" of the first neighbour figure p1 p2 p3 p1 (steps, turning back), rests of 48 ticks
/// or less ignored; "[]" when none.
Term CambiataSearch(const Term& notes);

/// The last n elements and the elements before them; false with the whole list as last when n
/// is out of range.
bool TermListTakeLast(const Term& list, int n, Term& last, Term& rest);

}  // namespace chordrules
