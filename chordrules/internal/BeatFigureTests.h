#pragma once

#include "chordrules/internal/TermText.h"

namespace chordrules {

/// The melody's pitches with rests removed and repeated notes joined (S of the figure tests).
Term FigurePitches(const Term& notes);

/// True when no figure binds the beats: no neighbour return, note approached from both sides,
/// scale return or turn in the smoothed melody (with the cleaned next term's first note).
bool BeatFigureFree(const Term& smoothed, const Term& cleanPrevious, const Term& cleanNext);

/// "[e1]" of the first window e1..e4 with e1 = e4 and equal-direction steps at both ends.
Term NeighbourReturnSearch(const Term& pitches);

/// True when c lies a step from a and from b, approached from both sides.
bool StepBetweenTest(const Term& a, const Term& b, const Term& c);

/// The third pitch of the first window that StepBetweenTest accepts, else "[]".
Term StepBetweenSearch(const Term& pitches);

/// Scale up (or down) and back over six pitches: true with "[t1,t4]" in out.
bool ScaleReturnSix(const Term& pitches, const Term& nextNote, Term& out);

/// Scale up (or down) and back over eight pitches: true with "[t1,t5]" in out.
bool ScaleReturnEight(const Term& pitches, const Term& nextNote, Term& out);

/// a = e, b = d, a-b and b-c steps in one direction: true with "[d1,d2]" in out.
bool ReturnRunTest(const Term& a, const Term& b, const Term& c, const Term& d, const Term& e,
                   Term& out);

/// The first turn "[[d1,d2],[e1,e2,e3]]" in the pitches (or in their last four and the next
/// note's pitch), else "[]".
Term TurnFigureSearch(const Term& pitches, const Term& nextNote);

/// 1 when the melody is varied: more than three pitches and not a plain stepwise run, nor a
/// stepwise run after a leading leap or before an ending leap.
bool MelodicVarietyTest(const Term& notes);

/// Code 1 with the first pair when it leaps (3 or more semitones), else code 2 with the last
/// pair when that leaps, else 0 with "[]".
int EndLeapPair(const Term& pitches, Term& pair);

/// Number of distinct pitches attacked (sounding, tie flag 0).
int AttackedPitchCount(const Term& notes);

/// The sounding note terms with tie flag 0.
Term AttackedNotes(const Term& notes);

}  // namespace chordrules
