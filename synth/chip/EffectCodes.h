#pragma once

#include <cmath>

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

/// The value of an exponent code: bits 7 to 9 the exponent e, bits 0 to 6 the mantissa m;
/// e = 7 gives m / 128, otherwise m * 2^(e - 22).
inline double ExponentCodeValue(int code) {
  const int e = (code >> 7) & 7;
  const int m = code & 0x7F;
  return e == 7 ? m / 128.0 : std::ldexp(static_cast<double>(m), e - 22);
}
/// The exponent code whose value lies nearest to `value` (0 for values of 0 or below).
inline int NearestExponentCode(double value) {
  int best = 0;
  double bestError = std::fabs(value);
  for (int e = 0; e < 8; ++e) {
    const double unit = e == 7 ? 1.0 / 128.0 : std::ldexp(1.0, e - 22);
    const int m = static_cast<int>(std::lround(std::fmin(std::fmax(value / unit, 0.0), 127.0)));
    const double error = std::fabs(value - m * unit);
    if (error < bestError) {
      best = (e << 7) | m;
      bestError = error;
    }
  }
  return best;
}

}  // namespace synth
