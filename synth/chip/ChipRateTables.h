#pragma once

#include <array>
#include <cstdint>

namespace synth {

/// The chip's per-block counter steps for one sample rate, and the rate-dependent factors the
/// render voices share. Recomputed on every rate change, off the render path.
struct ChipRateTables {
  /// Sets every table and factor for `sampleRate` (Hz). [control thread]
  void SetRate(int sampleRate);

  int sampleRate = 0;
  float rateFactor = 1.0f;   ///< 44100 / rate
  int32_t cutoffOffset = 0;  ///< 256 * log2(44100 / rate), truncated toward zero
  std::array<int32_t, 128> attack{};   ///< table 1: 2^26 * factor / attack samples
  std::array<int32_t, 128> decay{};    ///< table 2: 2^27 * factor / decay samples
  std::array<int32_t, 128> release{};  ///< table 3: 2^27 * factor / release samples
};

}  // namespace synth
