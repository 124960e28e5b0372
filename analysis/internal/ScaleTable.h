#pragma once
// The four scales of the analysis: the seven intervals that the key finder fits and the tone
// sets of the cadence tables.

#include <cstdint>

namespace analysis {

inline constexpr std::int32_t kScaleCount = 4;
inline constexpr std::int32_t kNaturalMajor = 0;
inline constexpr std::int32_t kNaturalMinor = 1;
inline constexpr std::int32_t kHarmonicMinor = 2;
inline constexpr std::int32_t kMelodicMinor = 3;

/// The seven intervals above the tonic, in semitones, of each scale.
inline constexpr std::int32_t kScaleIntervals[kScaleCount][7] = {
    {0, 2, 4, 5, 7, 9, 11},
    {0, 2, 3, 5, 7, 8, 10},
    {0, 2, 3, 5, 7, 8, 11},
    {0, 2, 3, 5, 7, 9, 11},
};

/// Fills `tones` per pitch class with 1 for a tone of the scale's tone set on `tonic` and -1
/// otherwise. The melodic minor's tone set holds both forms of the sixth and seventh (nine
/// tones). `scale` outside 0 to 3 gives an empty set.
void ScaleTones(std::int32_t tonic, std::int32_t scale, std::int32_t (&tones)[12]);

} // namespace analysis
