#pragma once

#include <cstdint>

namespace synth {

/// Codes of one designed filter section: three (first order: b0, b1, a1) or five (second
/// order: b0, b1, b2, a1, a2), each 10 bits.
struct FilterCodes {
  int count = 3;
  uint16_t code[5] = {};
};

/// Designs a filter section and quantises it to codes: numerators * 128, first-order a1 * 512,
/// second-order a1 and a2 * 128, rounded half away from zero with balanced rounding of the
/// numerator (and second-order denominator) codes. `prewarped` is tan(pi f / rate), `gainIndex`
/// 52 to 76 (64 is 0 dB), `resonance` the Q value times 10 for second-order kinds. [any thread]
FilterCodes DesignFilter(int order, int kind, float prewarped, int gainIndex, int resonance);

}  // namespace synth
