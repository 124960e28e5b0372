/*
 * Picks a tonic and scale for a span of notes from how long each pitch class sounds. The span
 * becomes a per mille profile, the profile a table of fits, and the greatest fit wins. Equal fits
 * are narrowed in two further passes, first by weighted tones and then by the first pitch, with 0
 * in the table marking a key that has dropped out.
 */
#include "analysis/internal/KeyFinder.h"

namespace analysis {

namespace {

// Weight of a pitch class by its interval above the tonic, for rescoring equal fits.
constexpr float kIntervalWeights[12] = {1.0f, 0.67f, 0.93f, 0.97f, 0.985f, 0.93f,
                                        0.9f, 0.97f, 0.89f, 0.91f, 0.8f,  0.8f};

} // namespace

std::int32_t FirstSoundingPitch(const KadraWork& work, KadraSpan noteSpan) {
  for (std::int32_t i = noteSpan.start; i < noteSpan.End(); ++i) {
    if (work.notes[i].pitch != kRestPitch) return work.notes[i].pitch;
  }
  return 0;
}

PitchProfile PitchClassHistogram(const KadraWork& work, KadraSpan noteSpan) {
  std::int64_t sums[12] = {};
  std::int64_t total = 0;
  for (std::int32_t i = noteSpan.start; i < noteSpan.End(); ++i) {
    const KadraNote& note = work.notes[i];
    if (note.pitch == kRestPitch) continue;
    // Time counts, not the number of notes: 300 ticks on pitch 60 and 100 ticks on pitch 67 give
    // class 0 a share of 750 and class 7 a share of 250.
    sums[note.pitch % 12] += note.length;
    total += note.length;
  }
  PitchProfile profile{};
  if (total <= 0) return profile;
  for (std::int32_t c = 0; c < 12; ++c) {
    profile[c] = static_cast<float>(static_cast<double>(sums[c]) * 1000.0 / static_cast<double>(total));
  }
  return profile;
}

FitTable ScaleFitScores(const PitchProfile& profile) {
  FitTable fits{};
  for (std::int32_t s = 0; s < kScaleCount; ++s) {
    for (std::int32_t t = 0; t < 12; ++t) {
      double sum = 0.0;
      for (std::int32_t interval : kScaleIntervals[s]) sum += profile[(t + interval) % 12];
      fits[s][t] = static_cast<float>(sum);
    }
  }
  return fits;
}

BestFit FindBestFit(const FitTable& fits, float threshold) {
  BestFit best;
  // Starting from the threshold leaves count at 0 when every fit is lower. With a threshold of
  // 900, fits of 880, 920, 950 and 950 end with value 950, count 2 and the first 950 as the
  // choice.
  best.value = threshold;
  for (std::int32_t s = 0; s < kScaleCount; ++s) {
    for (std::int32_t t = 0; t < 12; ++t) {
      const float fit = fits[s][t];
      // A fit exactly at the threshold reaches it: the first such fit is kept like a greater one.
      if (fit > best.value || (best.count == 0 && fit == best.value)) {
        best.value = fit;
        best.choice = {t, s};
        best.count = 1;
      } else if (fit == best.value) {
        ++best.count;
      }
    }
  }
  return best;
}

void ZeroBelow(FitTable& fits, float value) {
  for (auto& row : fits) {
    for (float& fit : row) {
      if (fit < value) fit = 0.0f;
    }
  }
}

void RescoreFits(const PitchProfile& profile, FitTable& fits) {
  for (std::int32_t s = 0; s < kScaleCount; ++s) {
    for (std::int32_t t = 0; t < 12; ++t) {
      if (fits[s][t] == 0.0f) continue;
      double sum = 0.0;
      for (std::int32_t interval : kScaleIntervals[s]) {
        sum += static_cast<double>(profile[(t + interval) % 12]) * kIntervalWeights[interval];
      }
      fits[s][t] = static_cast<float>(sum);
    }
  }
}

KeyChoice TieBreakByFirstPitch(const FitTable& fits, std::int32_t firstPitch, KeyChoice fallback) {
  // The second modulo keeps the class in 0 to 11 even for a negative pitch: -1 gives 11.
  const std::int32_t c = ((firstPitch % 12) + 12) % 12;
  for (std::int32_t s = 0; s < kScaleCount; ++s) {
    if (fits[s][c] != 0.0f) return {c, s};
  }
  for (std::int32_t s = 0; s < kScaleCount; ++s) {
    for (std::int32_t t = 0; t < 12; ++t) {
      if (fits[s][t] != 0.0f) return {t, s};
    }
  }
  return fallback;
}

// The table is taken by value because the tie passes overwrite it, while DecideKey passes the same
// table again in a second call. When no fit reaches the threshold, choice stays untouched.
bool ChooseKey(const PitchProfile& profile, FitTable fits, float threshold,
               std::int32_t firstPitch, KeyChoice& choice) {
  const BestFit best = FindBestFit(fits, threshold);
  if (best.count == 0) return false;
  if (best.count == 1) {
    choice = best.choice;
    return true;
  }
  ZeroBelow(fits, best.value);
  RescoreFits(profile, fits);
  const BestFit rescored = FindBestFit(fits, 0.0f);
  if (rescored.count == 1) {
    choice = rescored.choice;
    return true;
  }
  ZeroBelow(fits, rescored.value);
  choice = TieBreakByFirstPitch(fits, firstPitch, rescored.choice);
  return true;
}

bool FitReaches(const FitTable& fits, float threshold, std::int32_t tonic, std::int32_t scale) {
  if (tonic < 0 || tonic >= 12 || scale < 0 || scale >= kScaleCount) return false;
  return fits[scale][tonic] >= threshold;
}

bool DecideKey(const KadraWork& work, KadraSpan noteSpan, KeyChoice& choice) {
  const std::int32_t firstPitch = FirstSoundingPitch(work, noteSpan);
  const PitchProfile profile = PitchClassHistogram(work, noteSpan);
  const FitTable fits = ScaleFitScores(profile);
  if (ChooseKey(profile, fits, kFitThreshold, firstPitch, choice)) return true;
  // No fit is negative, so threshold 0 always yields a choice and the result needs no check. A
  // span of rests has only zero fits and ends with key 0 and scale 0.
  ChooseKey(profile, fits, 0.0f, firstPitch, choice);
  return false;
}

} // namespace analysis
