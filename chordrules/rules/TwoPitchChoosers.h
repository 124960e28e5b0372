#pragma once

#include "chordrules/internal/NoteListOps.h"
#include "chordrules/internal/TermText.h"

namespace chordrules {

/// The inputs the two-pitch choosers share.
struct TwoPitchContext {
  Term previous;       ///< P: previous segment term
  Term current;        ///< C: current melody term
  Term next;           ///< N: next segment term
  Term cleanPrevious;  ///< cleaned previous term
  Term lastPrevious;   ///< E: last element of the cleaned previous term ("[]" when none)
  Term tones;          ///< previous chord-tone term
  Term nextStart;      ///< [F,S]
  Term position;       ///< S, the start position term
  int length = 0;      ///< L
};

/// Two pitches a step apart (or a fourth up) whose second continues into the next segment:
/// the longer name, or by rests and durations. False when none of its choices applies.
bool StepPairToneChoice(const Term& current, const Term& m1, const Term& m2, int length,
                        Term& out);

/// Two distinct pitches at distance d: step-like intervals (1, 2, 10, 11, 13, 14) go to the
/// step rules, the others to the leap rules. s are the reduced segment's sounding pitches and
/// r2 its summary. [any thread]
bool TwoPitchIntervalSplit(const TwoPitchContext& c, const Term& s, int d,
                           const NoteListSummary& r2, Term& out);

/// Places the chosen pitch x of the step rules (never fails). [any thread]
bool HeldToneRules(const TwoPitchContext& c, const NoteListSummary& r2, const Term& x, Term& out);

/// The leap rules over two distinct pitches (never fails). [any thread]
bool LeapTwoPitchRules(const TwoPitchContext& c, const Term& s, Term& out);

/// Between q1 and q2 a fifth or minor third apart: the longer, or both (never fails).
bool FifthThirdChoice(const Term& q1, int d1, const Term& q2, int d2, int length, Term& out);

}  // namespace chordrules
