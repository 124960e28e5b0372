#pragma once

#include "chordrules/internal/TermText.h"

namespace chordrules {

/// Runs the rule program on one segment and returns its final chord list term: cleaning,
/// octave smoothing, the main rule, then one tone per name, the check against the melody, the
/// filling of silent chords and the removal of tritones. [any thread]
Term RuleProgramDriver(const Term& meter, const Term& current, const Term& previous,
                       const Term& nextStart, const Term& tones, const Term& next);

/// Untied notes of 6 ticks or less become rests unless the next note is tied to them.
Term NoteListShortNotesToRests(const Term& notes);

/// Moves the notes on one side of an octave leap (12, 24, ... semitones) to the other side's
/// pitch; lists of two or fewer pitch runs stay unchanged. [any thread]
Term NoteListSmoothOctaveLeaps(const Term& notes);

/// Every chord record keeps only the first tone of each note name.
Term ChordListDistinctNames(const Term& chords);

/// Reconciles every chord with the note names of its span of the melody.
Term ChordListCheckAgainstMelody(const Term& melody, const Term& chords);

/// The tone list of a chord against the names of its span (see the source's table).
Term ChordTonesCheck(const Term& tones, const Term& spanNames);

/// Rest chords over spans that sound get the fallback chord of their span.
Term ChordListFillSilent(const Term& melody, const Term& chords);

/// True when every note term of the list is a rest ("[]" included).
bool NoteListAllRests(const Term& notes);

/// The one-record chord list "[[T,[Q]]]" of a span: T its length, Q the longest-sounding name's
/// pitch (the lowest of the highest pitches on a tie), "[R,0]" when nothing sounds.
Term FallbackChordTone(const Term& span);

/// "[name,duration]" for every name, durations summed over the span's notes of that name.
Term NoteNamesDurations(const Term& names, const Term& span);

/// The names whose duration is the greatest positive duration, in list order.
Term NameDurationsLongest(const Term& durations);

/// The greatest second element above 0; false when there is none.
bool NameDurationsMax(const Term& pairs, int& maximum);

/// First elements of the pairs whose second element is value.
Term NameDurationsWithValue(int value, const Term& pairs);

/// The chosen tone among names (see FallbackChordTone).
Term FallbackPitchOfNames(const Term& names, const Term& span);

/// Two-element lists sorted by their second element read as an integer; among equal keys the
/// later input element stands first. [any thread]
Term TermListMapAccumulate(const Term& pairs);

/// Every chord's tones without tritones.
Term ChordListFinal(const Term& chords);

/// A tone list without its tritone (two or three tones; see the source's table).
Term ChordTonesDropTritone(const Term& tones);

/// The span names of a span: the note names of its sounding pitches, each once, in order.
Term SpanNoteNames(const Term& span);

/// Cuts the next length ticks off melody: the span, and melody becomes the remainder ("[]" and
/// "[]" when the melody is shorter). [any thread]
Term CutSpan(int length, Term& melody);

}  // namespace chordrules
