#pragma once

#include "chordrules/internal/Motion.h"
#include "chordrules/internal/RuleTypes.h"

namespace chordrules {

/// True for pitches that move by steps, not all of them semitones. [any thread]
inline bool ScaleRun(const Term& pitches)
{
  return NoteListStepwiseRun(pitches) && !NoteListSemitoneRun(pitches);
}

/// True for a ScaleRun whose first step goes up. [any thread]
inline bool ScaleUp(const Term& pitches)
{
  return ScaleRun(pitches) && MotionOf(Nth(1, pitches), Nth(2, pitches)).direction == "U";
}

/// True for a span of one whole measure of 4/4 (192 ticks). [any thread]
inline bool WholeBar(const FamilyArgs& a)
{
  return a.meter == "(4/4)" && a.length == 192;
}

/// True for a span of a whole or a half measure of 4/4 (192 or 96 ticks). [any thread]
inline bool BarOrHalf(const FamilyArgs& a)
{
  return a.meter == "(4/4)" && (a.length == 192 || a.length == 96);
}

/// A span's notes cut into halves at 96 ticks, with the pitch runs of each half.
struct RunHalves {
  Term h1, h2;  ///< the halves
  Term a, b;    ///< their pitch runs
};

/// The halves of notes at 96 ticks and their pitch runs. [any thread]
inline RunHalves HalvesOf(const Term& notes)
{
  const Term groups = NoteListCutAndGroup(96, notes);
  RunHalves h{Nth(1, groups), Nth(2, groups), kEmpty, kEmpty};
  h.a = NoteListPitchRuns(h.h1);
  h.b = NoteListPitchRuns(h.h2);
  return h;
}

}  // namespace chordrules
