#pragma once

#include "chordrules/internal/TermText.h"

namespace chordrules {

/// Fills a leading rest of less than half the segment with the previous segment's last note
/// when that note's name is not a tone of the previous chord. Returns true when it did; out
/// always holds the (possibly unchanged) notes. [any thread]
bool LeadingRestCarryOver(const Term& current, const Term& previous, const Term& nextStart,
                          const Term& tones, const Term& next, Term& out);

/// In (4/4), silences a note held over from the previous chord when the melody then leaps away
/// twice without outlining a triad. True when it did; out always holds the notes.
bool HeldNoteToRest(const Term& meter, const Term& notes, const Term& previous,
                    const Term& nextStart, const Term& tones, const Term& next, Term& out);

/// True when the previous segment's last pitch continues as the first of notes and its name
/// is a tone of the previous chord (see the source for the conditions).
bool HeldOverChordTone(const Term& tones, const Term& previous, const Term& notes);

/// The first triad (sorted pitches whose gap pair is in kTriadGapTable) among three-pitch
/// combinations of the distinct pitches; false with "[]" when there is none.
bool TriadOfThree(const Term& pitches, Term& triad);

/// True when there are two or more pitches, all with the note name of the first.
bool SameNameNotes(const Term& pitches);

/// The main rule's preparation: LeadingRestCarryOver then HeldNoteToRest.
Term PrepareNotes(const Term& meter, const Term& notes, const Term& previous,
                  const Term& nextStart, const Term& tones, const Term& next);

}  // namespace chordrules
