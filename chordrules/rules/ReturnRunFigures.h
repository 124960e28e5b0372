#pragma once

#include "chordrules/internal/TermText.h"

namespace chordrules {

/// The chords of six or eight equal notes holding a return run (a b c b a, a b c d c b a),
/// approached by a first note or left by a last one. pattern is "[units,count]" of the span's
/// summary, pitches its sounding pitches e1.., length L. False when no figure is found.
bool EqualNoteTurnChords(const Term& pattern, const Term& pitches, int length, Term& out);

/// The outer and turning pitch of a return run of seven or nine sounding pitches (six or
/// eight with the next segment's first pitch in front); false with "[]" when there is none.
/// summary is the summary text of the span's merged sounding notes.
bool TurnOutlinePair(const Term& summary, const Term& nextStart, Term& out);

/// The chordal triples (gap pair in kTriadGapTable) of a gap list that hold both x and y.
Term ChordalTriplesWithPair(const Term& gaps, const Term& x, const Term& y);

}  // namespace chordrules
