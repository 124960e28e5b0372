#pragma once
// Finds the chip filter settings that come nearest a soundfont voice's low-pass: the
// soundfont's filter (a resonant two-pole low-pass whose pass band drops by half its hump)
// against the chip's state-variable low-pass, compared in dB over the audible range, the
// soundfont's raised by what the chip's linear fetch takes from the top of the wave's band.

#include <tuple>

namespace voicedata {

/// A soundfont low-pass: its cutoff in absolute cents and its resonance in centibels.
struct SoundFontFilter {
  double cents = 13500;
  int resonanceCb = 0;
  /// The rate at which the chip's fetch steps through the wave's samples: the wave's stored
  /// rate times the pitch ratio the key plays at.
  double fetchHz = 44100;
  bool operator<(const SoundFontFilter& o) const {
    return std::tie(cents, resonanceCb, fetchHz) < std::tie(o.cents, o.resonanceCb, o.fetchHz);
  }
};

/// The chip's nearest settings.
struct MatchedFilter {
  int cutoff = 4095;   ///< the engine's cutoff (2048 and below closes the filter, 4095 opens it)
  int resonance = 4;   ///< the resonance sent to the chip (0 to 31)
  double gainDb = 0;   ///< the soundfont filter's pass-band gain against one without resonance
};

/// The cutoff in absolute cents that the soundfont player sets for `cents`: it stops at 0.45 of
/// the rate (and at 5 Hz), so a cutoff swept beyond that changes nothing.
double PlayedCutoffCents(double cents);

/// The nearest cutoff and resonance for `filter`.
MatchedFilter MatchFilter(const SoundFontFilter& filter);

/// The nearest cutoff for `filter` when the resonance is `resonance`.
MatchedFilter MatchFilter(const SoundFontFilter& filter, int resonance);

/// The engine cutoff that moves by `cents` (256 units an octave).
inline constexpr double kCutoffUnitsPerCent = 256.0 / 1200.0;

}  // namespace voicedata
