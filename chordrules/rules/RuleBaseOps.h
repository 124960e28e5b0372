#pragma once

#include "chordrules/internal/TermText.h"

namespace chordrules {

/// Sum of the lengths of the note terms whose pitch equals p (continuations included).
int NotePitchDuration(const Term& p, const Term& notes);

/// Sum of the lengths of the note terms whose pitch has the note name name.
int NoteNameDuration(const Term& name, const Term& notes);

/// "[[p1,d1],[p2,d2],...]" with di = NotePitchDuration(pi, notes), in the pitch list's order.
Term PitchListDurations(const Term& pitches, const Term& notes);

/// The pitches of the greatest duration: three or more give [lowest, first 3 or 4 semitones
/// above it] ("[]" in second place when none); two a step or seventh apart give the lower one;
/// otherwise the pitches themselves. [any thread]
Term LongestPitches(const Term& durations);

/// The pitches of the smallest duration (below 999), in list order. [any thread]
Term ShortestPitches(const Term& durations);

/// The pitches of the sounding notes and their number; false for "[]". [any thread]
bool NoteListSoundingPitches(const Term& notes, Term& pitches, int& count);

/// True when the list holds a rest.
bool NoteListHasRest(const Term& notes);

/// True when the list holds a rest of at least 48 ticks.
bool NoteListHasLongRest(const Term& notes);

/// The first note term (rests included) of at least 96 ticks, "[]" when none.
Term NoteListFirstLong(const Term& notes);

/// The list without the note terms whose pitch equals p.
Term NoteListWithoutPitch(const Term& p, const Term& notes);

/// Rests between two equal pitches (by the input's neighbours) become continuations of them.
Term NoteListBridgeRests(const Term& notes);

}  // namespace chordrules
