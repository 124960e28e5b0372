#include "synth/chip/VoiceFilter.h"

#include <cmath>
#include <complex>

#include "synth/chip/AttenuationCode.h"

namespace synth {

VoiceFilterSetting DecodeFilter(uint32_t reg, int32_t cutoffOffset) {
  const auto resonance = static_cast<int32_t>((reg >> 11) & 0x1F);
  VoiceFilterSetting s;
  s.damping = 2.0f * AttenuationToGain((resonance + 4) * 8192);
  auto c = static_cast<int32_t>(reg & 0x7FF);
  if (c != 0) {
    c += cutoffOffset;
    if (c > 2047) c = 2047;
    if (resonance < 4 && c > 1984) c = 1984;
    c += 2048;
  }
  s.cutoffCode = c * 256;
  return s;
}

float CutoffToCoefficient(int32_t code) {
  if (code < 0) code = 0;
  const float mantissa = static_cast<float>((code & 0xFFFF) | 0x10000);
  return mantissa / (static_cast<float>(1u << (24 - (code >> 16))) * 255.0f);
}

double FilterGain(double f, double damping, double hz, double rate) {
  // band' = band + f (x - damping band - low), low' = low + f band' gives
  // H(z) = f^2 / (1 - (2 - f damping - f^2) z^-1 + (1 - f damping) z^-2).
  const std::complex<double> zInv = std::polar(1.0, -2.0 * M_PI * hz / rate);
  const std::complex<double> den = 1.0 - (2.0 - f * damping - f * f) * zInv + (1.0 - f * damping) * zInv * zInv;
  return f * f / std::abs(den);
}

}  // namespace synth
