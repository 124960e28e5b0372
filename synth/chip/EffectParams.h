#pragma once

#include <cmath>
#include <cstdint>

namespace synth {

/// The effect processors' coefficient memory: per slot the converted value, its coefficient
/// and, for the slots that drive LFOs, depths and offsets, an integer record; and the 64 delay
/// registers in samples.
struct EffectParams {
  float value[192] = {};   ///< converted parameter value as last written
  float c[192] = {};       ///< coefficient used by the processors
  int32_t ri[192] = {};    ///< integer record: LFO increments, phase offsets, depths
  int32_t d[64] = {};      ///< delay registers (samples)
};

/// A circular delay memory with a write index that moves down one sample per sample; At(d)
/// addresses the sample `d` places after the write index.
struct DelayLine {
  /// The sample `offset` places after the write index (wrapped). [audio thread]
  float& At(int32_t offset) { return data[(w + static_cast<uint32_t>(offset)) & mask]; }
  /// Linear interpolation between At(p) and At(p + 1). [audio thread]
  float Read(int32_t p, float f) {
    const float a = At(p);
    return a + (At(p + 1) - a) * f;
  }
  /// Moves the write index down by one. [audio thread]
  void Advance() { w = (w - 1) & mask; }

  float* data = nullptr;
  uint32_t mask = 0;
  uint32_t w = 0;
};

/// State of one first-order section g = k1*x + k2*x1 + k3*g1.
struct FirstOrder {
  /// One sample through the section with coefficients k1 (current), k2 (previous input), k3
  /// (feedback). [audio thread]
  float Run(float x, float k1, float k2, float k3) {
    const float y = k1 * x + k2 * x1 + k3 * y1;
    x1 = x;
    y1 = y;
    return y;
  }
  float x1 = 0.0f;
  float y1 = 0.0f;
};

/// Two first-order sections in cascade with coefficients from the slots a, b, c and e, f, g
/// (current, previous input, feedback of each).
struct InputConditioning {
  /// One sample through both sections. [audio thread]
  float Run(float x, const float* c, const int (&slots)[6]) {
    const float g = first.Run(x, c[slots[0]], c[slots[1]], c[slots[2]]);
    return second.Run(g, c[slots[3]], c[slots[4]], c[slots[5]]);
  }
  FirstOrder first;
  FirstOrder second;
};

/// The triangle of a 23-bit phase: rising 0 to 2^22 - 1, then falling.
inline int32_t Triangle23(int32_t phase) {
  phase &= 0x7FFFFF;
  return (phase & 0x400000) ? (phase ^ 0x7FFFFF) : phase;
}

/// Splits a read offset tri * depth (2^22 units per sample) into whole samples and fraction.
inline void SplitOffset(int64_t o, int32_t& whole, float& fraction) {
  whole = static_cast<int32_t>(o >> 22);
  fraction = static_cast<float>(o & 0x3FFFFF) * (1.0f / 4194304.0f);
}

/// Splits a read offset in samples (float) into whole samples and fraction.
inline void SplitOffset(float o, int32_t& whole, float& fraction) {
  const float fl = std::floor(o);
  whole = static_cast<int32_t>(fl);
  fraction = o - fl;
}

}  // namespace synth
