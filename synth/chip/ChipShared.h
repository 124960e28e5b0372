#pragma once

#include <cstddef>
#include <cstdint>

#include "synth/chip/ChipConstants.h"
#include "synth/chip/ChipRateTables.h"

namespace synth {

/// What every render voice of one chip shares: the rate tables, the wave memory, the buffer of
/// one voice's fetched samples and the mix buffer. Owned by the render-voice pool.
struct ChipShared {
  ChipRateTables tables;
  const uint8_t* waveData = nullptr;  ///< stored wave bytes (masked), not owned
  size_t waveSize = 0;                ///< number of stored wave bytes
  int32_t* fetched = nullptr;         ///< 128 fetched samples on the scale sample * 2^15
  float* mix = nullptr;               ///< the chip's kMixFloats mix buffer
  EngineBuildType buildType = EngineBuildType::Full;
};

}  // namespace synth
