#pragma once

#include "chordrules/internal/TermText.h"

namespace chordrules {

/// The four pitch runs of a four-run span, its notes and its context.
struct FourRunShape {
  Term p1, p2, p3, p4;  ///< the pitch runs
  Term current;         ///< Cur: the current melody term
  Term notes;           ///< Seg: the span's note list
  int length = 0;       ///< L
};

/// Odd against even note lengths (a = l1 + l3, b = l2 + l4) of the four merged notes t1..t4.
bool AlternateNotesChoice(int a, int b, const FourRunShape& s, const Term& fourNotes, Term& out);

/// [p1] or [p2,p4] by the durations d1..d4 of the runs; false when no alternative holds.
bool NoteDurationChoice(const Term& position, const FourRunShape& s, const int (&d)[4], Term& x);

/// The held pitch of a half-measure span p1 p2 p1 p4, or the approach from the previous
/// segment. False when none applies.
bool HeldPitchChoice(const Term& previous, const Term& position, const FourRunShape& s,
                     Term& out);

/// By the rhythm of Cur: a chord per half, [p2,p4] or [p1]. False when C does not hold four.
bool MelodyRhythmChoice(const FourRunShape& s, Term& out);

/// q1 = q4, q1 to q2 down 3 or 4 and [q2,q3,q4] a step run.
bool LeapThenStepsTest(const Term& q);

/// The sounding notes with their start ticks, rests between equal pitches bridged.
Term BridgedSoundingOnsets(const Term& notes);

/// True (with p2) when p2 = p4 and p1 to p2, p2 to p3 are steps in one direction.
bool ReturningPitch(const FourRunShape& s);

/// Start tick of the first note of pitch x (neighbours merged), 999 when none.
int PitchFirstOnset(const Term& x, const Term& notes);

/// By the durations of p1 and p4 (always writes out).
void OuterNoteChoice(const FourRunShape& s, int d1, int d4, Term& out);

/// [p2,p4] when Cur starts with a rest, else [p1,p3].
Term LeadingRestChoice(const FourRunShape& s);

/// One chord per half from each half's longest unique note; false when a half has none.
bool HalfMeasureChoice(const FourRunShape& s, Term& out);

/// The first pair item [x,n] with the greatest n above 0 ("[]" when none).
Term PairListFirstMax(const Term& pairs);

/// Number of items whose n equals that of item.
int PairListCountOfSecond(const Term& item, const Term& pairs);

}  // namespace chordrules
