#pragma once

#include "chordrules/internal/TermText.h"

namespace chordrules {

/// True when notes, joined and rest-free, are exactly four equally long notes in a stepwise run;
/// their pitches go to pitches. [any thread]
bool FourNoteRun(const Term& notes, Term& pitches);

/// Chords of a four-note stepwise run in the current melody by its neighbours, its length and
/// whether it starts on a bar line (position term without "/"). [any thread]
bool FourNoteCurrentRules(const Term& previous, const Term& current, const Term& next,
                          const Term& position, int length, Term& out);

/// M unchanged when it is four quarter notes in a stepwise (not semitone) run, else M with a
/// last note that continues into next silenced. record is M's summary text. [any thread]
Term QuarterRunOrJoin(const Term& record, const Term& notes, const Term& next);

}  // namespace chordrules
