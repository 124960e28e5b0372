#pragma once

// The code formulas shared by the effect parameter maps: signed levels, phase differences and
// depths as 10-bit coefficient codes.
namespace synth {

/// Signed level: 64 is 0, 1 gives -493, 127 gives 492.
inline int LevelA(int v) { return ((v * 125 - 8000) >> 4) & 0x3FF; }
/// Signed level, narrower: 64 is 0, 1 gives -371, 127 gives 370.
inline int LevelB(int v) { return ((v * 94 - 6016) >> 4) & 0x3FF; }
/// Phase difference, 3 degrees a step around 64 (4 gives half a cycle).
inline int PhaseDifference(int v) { return ((64 - v) * 512 / 60) & 0x3FF; }
/// Modulation depth 0 to 128.
inline int ModDepth(int v) { return v * 128 / 127; }

}  // namespace synth
