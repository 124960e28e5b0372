#pragma once
// Stores a wave at a lower rate: the wave is low-passed below the new rate's half (a
// band-limited sinc resampler) and then sampled at it, so that what lies below the new band
// edge keeps its level and what lies above it does not fold back into the band.

#include <cstdint>
#include <vector>

namespace voicedata {

/// `source` at 1/`factor` of its rate (any factor of at least 1), size / factor samples long
/// (rounded down). A looping wave
/// (`loopStart` the first sample of its loop, which runs to the end of `source`; -1 for a
/// one-shot wave) is filtered as the chip plays it: the loop's end leads into its start.
/// Empty when the resampler fails.
std::vector<int16_t> LowerRate(const std::vector<int16_t>& source, double factor, int64_t loopStart);

}  // namespace voicedata
