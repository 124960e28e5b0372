#pragma once

#include "chordrules/internal/TermText.h"

namespace chordrules {

/// n = 4: p2 = p4 and [p1,p2,p3] a step run; n = 5: also p3 = p5. False for other n.
bool NeighbourReturnTest(int n, const Term& runs);

/// The tone of a neighbour-return span by its note lengths; false when none applies.
/// merged are the span's merged sounding notes, runs P.
bool NoteLengthChoice(const Term& current, const Term& merged, const Term& runs, int length,
                      const Term& notes, Term& tones);

/// The middle tone p2 when it sounds as long as p1 and p3, else the outer tones or a chord per
/// half. d2 and d13 are the durations of p2 and of p1 with p3 in Cur. False for other L.
bool MiddleToneChoice(const Term& runs, const Term& notes, int d2, int d13, int length,
                      Term& out);

/// The pitch of the first of (at most four) lengths/pitches entries whose length exceeds h;
/// false with "[]" when none does.
bool FirstNoteLongerThan(int h, const Term& lengths, const Term& pitches, Term& out);

/// Keeps or replaces the proposed one-chord list k by the candidate tone cand (always writes).
void HeldToneCheck(const Term& cand, const Term& current, int length, const Term& k, Term& out);

/// True when some pitch of the list lies exactly n semitones from x.
bool PitchAtDistanceTest(const Term& x, int n, const Term& pitches);

/// Keeps the proposed chord list k, but for one chord of two tones a fourth apart whose lower
/// listed tone u1 has a fifth in the melody's notes: then u1 alone (always writes).
void FourthChordCheck(const Term& notes, int length, const Term& k, Term& out);

/// True when the three note names, in some rotation, read as a major, minor or diminished
/// triad from the first.
bool TriadNamesTest(const Term& names);

}  // namespace chordrules
