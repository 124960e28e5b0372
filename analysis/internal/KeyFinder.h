#pragma once
// The key finder: how much of a stretch's sounding time falls on the tones of each scale on
// each tonic, and the choice of key and scale from those fits, with a rescoring by interval
// weights and the stretch's first pitch to settle ties.

#include "analysis/internal/KadraWork.h"
#include "analysis/internal/ScaleTable.h"

#include <array>

namespace analysis {

/// Share of the sounding time per pitch class, in per mille.
using PitchProfile = std::array<float, 12>;
/// Fit per scale (0 to 3) and tonic (0 to 11): the per mille of the time on the scale's tones.
using FitTable = std::array<std::array<float, 12>, kScaleCount>;

/// A tonic pitch class and a scale.
struct KeyChoice {
  std::int32_t key = 0;
  std::int32_t scale = 0;
};

/// The best fit of a table and how many fits equal it.
struct BestFit {
  KeyChoice choice;
  float value = 0.0f;
  std::int32_t count = 0;
};

/// Fit that a key must reach to be decided.
inline constexpr float kFitThreshold = 900.0f;

/// Pitch of the span's first record that is not a rest; 0 when there is none.
std::int32_t FirstSoundingPitch(const KadraWork& work, KadraSpan noteSpan);
/// Per mille of the span's sounding time per pitch class; all 0 without sounding notes.
PitchProfile PitchClassHistogram(const KadraWork& work, KadraSpan noteSpan);
/// Sum of the shares of each scale's seven tones on each tonic.
FitTable ScaleFitScores(const PitchProfile& profile);
/// Scans scale by scale, tonic by tonic, for the greatest fit that reaches `threshold`; the
/// first fit at the greatest value is kept, and `count` says how many fits share it.
BestFit FindBestFit(const FitTable& fits, float threshold);
/// Sets every fit below `value` to 0.
void ZeroBelow(FitTable& fits, float value);
/// Recomputes every non-zero fit with the shares weighted by their interval above the tonic.
void RescoreFits(const PitchProfile& profile, FitTable& fits);
/// Tonic = first pitch's class with the first scale whose fit there is non-zero; else the first
/// non-zero fit; else `fallback`.
KeyChoice TieBreakByFirstPitch(const FitTable& fits, std::int32_t firstPitch, KeyChoice fallback);
/// Chooses a key from the fits that reach `threshold`; false when none does.
bool ChooseKey(const PitchProfile& profile, FitTable fits, float threshold,
               std::int32_t firstPitch, KeyChoice& choice);
/// True when the fit of `tonic` and `scale` is at least `threshold`.
bool FitReaches(const FitTable& fits, float threshold, std::int32_t tonic, std::int32_t scale);
/// Key and scale of a note span: true when a fit reached kFitThreshold, else false with the
/// best key without threshold in `choice`.
bool DecideKey(const KadraWork& work, KadraSpan noteSpan, KeyChoice& choice);

} // namespace analysis
