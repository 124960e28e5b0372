#pragma once

#include "chordrules/internal/TermText.h"

namespace chordrules {

/// Five pitch runs falling by steps: chords by how the notes fill the halves of the measure.
/// runs are r1..r5; always writes out.
bool DescendingRunMeasureChords(const Term& current, const Term& runs, const Term& notes,
                                int length, Term& out);

/// One half a held note, the other four notes: a chord per half; else by the first interval.
/// Always writes out.
bool HalfNoteHalfFourChords(const Term& notes, const Term& runs, int length, Term& out);

/// Five merged notes descending and returning: by the lengths of the last two. Always writes.
bool FiveNoteDescentChords(int length, const Term& fiveNotes, Term& out);

/// The first pitch x of the first five-pitch window x y x z x with step neighbours on both
/// sides; "[]" when there is none. [any thread]
Term NeighbourFigureStart(const Term& pitches);

/// The fallback family's chord for tones over the halves of current (always writes out).
bool FallbackHalfChoices(const Term& current, const Term& tones, const Term& notes, int length,
                         const Term& runs, Term& out);

}  // namespace chordrules
