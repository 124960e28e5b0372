/*
 * Computes a filter section's coefficients in double precision and rounds them to 10-bit codes.
 * The switch on the kind fills the numerators b and the feedback coefficients a, whose signs suit
 * a recursion that adds its past outputs. The order argument, not the kind, then decides whether
 * three or five codes are written. No state is kept between calls.
 */
#include "synth/chip/FilterDesigner.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

// Negative values are mirrored before the floor, so -2.5 becomes -3, where floor(v + 0.5) alone
// would give -2.
double RoundAway(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

// Quantises `values` scaled by `scale`; when the rounding errors of the group sum beyond half
// a code, the code with the largest error in that direction moves by one.
void Quantise(const double* values, int n, double scale, int* codes) {
  double errors[5];
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    const double exact = values[i] * scale;
    codes[i] = static_cast<int>(RoundAway(exact));
    errors[i] = codes[i] - exact;
    sum += errors[i];
  }
  // Values scaled to 10.4, 20.3 and 30.2 round down with errors summing to -0.9, so the first code
  // rises from 10 to 11 and the sum becomes 0.1. One move is enough for up to three values, whose
  // errors sum to at most 1.5 either way.
  if (sum < -0.5) {
    const int i = static_cast<int>(std::min_element(errors, errors + n) - errors);
    ++codes[i];
  } else if (sum > 0.5) {
    const int i = static_cast<int>(std::max_element(errors, errors + n) - errors);
    --codes[i];
  }
}

}  // namespace

FilterCodes DesignFilter(int order, int kind, float prewarped, int gainIndex, int resonance) {
  const double k = prewarped;
  const double v = k * k;
  const bool cut = gainIndex < 64;
  const double gain = std::pow(10.0, (std::clamp(gainIndex, 52, 76) - 64) / 20.0);
  // g is at least 1 on both sides of 0 dB: index 58 is -6 dB, so gain is about 0.5 and g about 2.
  const double g = cut ? 1.0 / gain : gain;
  // This is k / Q; a resonance of 0 counts as 1, which avoids a division by zero.
  const double e = 10.0 * k / std::max(resonance, 1);
  double b[3] = {0, 0, 0};
  double a[2] = {0, 0};
  switch (kind) {
    case 0: b[0] = b[1] = gain * k / (k + 1); a[0] = (1 - k) / (1 + k); break;
    case 1: b[0] = gain / (k + 1); b[1] = -b[0]; a[0] = (1 - k) / (1 + k); break;
    case 3: case 13: case 14: case 15: case 16: case 17:
      if (!cut) {
        b[0] = (k + g) / (k + 1); b[1] = (k - g) / (k + 1); a[0] = (1 - k) / (k + 1);
      } else {
        // The cut form swaps the boost form's numerator and denominator, so equal boost and cut
        // cancel before rounding.
        b[0] = (k + 1) / (k + g); b[1] = (k - 1) / (k + g); a[0] = (g - k) / (k + g);
      }
      break;
    case 4: case 5: case 6: case 7: {
      const double den = v + e + 1;
      // With k = 1, resonance 10 and 0 dB, kind 4 has den = 3 and r = 1/3, giving numerator codes
      // 43, 85 and 43.
      const double r = (kind == 4 || kind == 6 ? gain * v : gain) / den;
      b[0] = b[2] = r;
      b[1] = kind == 4 || kind == 6 ? 2 * r : -2 * r;
      if (kind >= 6) {
        // Shelving forms scale by the square root of the gain.
        const double s = std::sqrt(gain) / gain;
        for (double& x : b) x *= s;
      }
      a[0] = (2 - 2 * v) / den;
      a[1] = (e - 1 - v) / den;
      break;
    }
    case 8: b[0] = e / (v + e + 1); b[2] = -b[0]; a[0] = (2 - 2 * v) / (v + e + 1);
      a[1] = (e - 1 - v) / (v + e + 1); break;
    case 9: b[0] = b[2] = (v + 1) / (v + e + 1); b[1] = (2 * v - 2) / (v + e + 1); a[0] = -b[1];
      a[1] = (e - 1 - v) / (v + e + 1); break;
    case 10:
      if (!cut) {
        const double den = v + e + 1;
        b[0] = (v + e * g + 1) / den; b[1] = (2 * v - 2) / den; b[2] = (v + 1 - e * g) / den;
        a[0] = -b[1]; a[1] = (e - 1 - v) / den;
      } else {
        const double den = v + e / g + 1;
        b[0] = (v + e + 1) / den; b[1] = (2 * v - 2) / den; b[2] = (v + 1 - e) / den;
        a[0] = -b[1]; a[1] = (e / g - 1 - v) / den;
      }
      break;
    case 11: b[0] = gain; break;
    case 12: break;
    default:
      if (kind >= 20) break;
      if (!cut) {
        b[0] = (k * g + 1) / (k + 1); b[1] = (k * g - 1) / (k + 1); a[0] = (1 - k) / (k + 1);
      } else {
        const double kc = k * g;
        b[0] = (k + 1) / (kc + 1); b[1] = (k - 1) / (kc + 1); a[0] = (1 - kc) / (kc + 1);
      }
      if (kind == 18 || kind == 19) {
        b[0] *= 1.4142;
        b[1] *= 1.4142;
      }
      break;
  }
  FilterCodes out;
  int codes[5] = {};
  if (order == 1) {
    out.count = 3;
    Quantise(b, 2, 128.0, codes);
    codes[2] = static_cast<int>(RoundAway(a[0] * 512.0));
  } else {
    out.count = 5;
    Quantise(b, 3, 128.0, codes);
    Quantise(a, 2, 128.0, codes + 3);
  }
  // The mask stores negative codes in 10-bit two's complement, for example -43 as 981; entries
  // past count stay 0.
  for (int i = 0; i < out.count; ++i) out.code[i] = static_cast<uint16_t>(codes[i] & 0x3FF);
  return out;
}

}  // namespace synth
