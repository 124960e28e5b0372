#pragma once

#include "chordrules/internal/TermText.h"

namespace chordrules {

/// Removes the neighbour tones of a segment: double neighbours (q1 q2 q3 q1) and single ones
/// (u1 u2 u1) are flattened to their main pitch, while a short return note that leads into the
/// next segment is kept. nextStart is [F,S]; next the cleaned next term. [any thread]
Term NeighbourToneReduction(const Term& notes, const Term& nextStart, const Term& next);

/// The double-neighbour pass over a note list (its reduced output).
Term DoubleNeighbourPass(const Term& notes);

/// The single-neighbour pass over a note list; removed receives the removed pitches.
Term SingleNeighbourPass(const Term& notes, Term& removed);

/// Puts back the ending of s (before the single-neighbour pass) when it is a short return note
/// leading into the next segment; nextTotal is the next segment's length. [any thread]
Term TieOverRepair(const Term& s, const Term& nextStart, int nextTotal, const Term& reduced);

/// list with its last k elements replaced by the last k elements of source.
Term ReplaceLastElements(const Term& list, int k, const Term& source);

}  // namespace chordrules
