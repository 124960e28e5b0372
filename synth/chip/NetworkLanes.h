#pragma once

#include <emmintrin.h>
#include <xmmintrin.h>

#include <cstdint>

#include "synth/chip/EffectParams.h"

// The two ways the delay-memory networks (the reverb network and the variation's delay network)
// step through a block: one sample at a time, or four consecutive samples at once. A network is
// written once as a template over these lane sets, so both forms run the same sequence of
// reads and writes.
namespace synth {

/// One sample a step: registers as written, coefficients as scalars.
class ScalarLanes {
 public:
  using Value = float;
  static constexpr int kWidth = 1;

  /// Binds the coefficients and registers of `p` and the memory `m`. [audio thread]
  ScalarLanes(const EffectParams& p, DelayLine& m) : m_c(p.c), m_d(p.d), m_line(m) {}

  /// Slot `slot`'s coefficient. [audio thread]
  Value K(int slot) const { return m_c[slot]; }
  /// The memory at register `reg` for the current sample. [audio thread]
  Value Load(int reg) const { return m_line.At(m_d[reg]); }
  /// Writes the memory at register `reg` for the current sample. [audio thread]
  void Store(int reg, Value v) { m_line.At(m_d[reg]) = v; }
  /// The current sample of a run. [audio thread]
  static Value In(const float* run) { return *run; }
  /// Writes the current sample of a run. [audio thread]
  static void Out(float* run, Value v) { *run = v; }
  /// A damped line: M[write] = cRead x M[read] + cG x g + cPrev x tap, then tap = M[read].
  /// [audio thread]
  void Line(int dRead, int dWrite, int cPrev, int cRead, int cG, Value g, float& tap) {
    Store(dWrite, K(cRead) * Load(dRead) + K(cG) * g + K(cPrev) * tap);
    tap = Load(dRead);
  }
  /// Moves on to the next sample. [audio thread]
  void Advance() { m_line.Advance(); }

 private:
  const float* m_c;
  const int32_t* m_d;
  DelayLine& m_line;
};

/// Four consecutive samples a step. Every delay register is rounded down to a multiple of 4
/// and the write index moves by 4, so a register's four samples lie in one aligned group of
/// the memory (lane k holds the step's sample 3 - k) and never wrap inside it. With all
/// registers multiples of 4, a read of one sample can meet a write of another sample of the
/// same step only at the same sample, where the step order matches the one-sample form; the
/// damped line whose read and write registers coincide feeds each sample's written value into
/// the next and runs its four samples one after another.
class VectorLanes {
 public:
  using Value = __m128;
  static constexpr int kWidth = 4;

  /// Broadcasts the coefficients of `p`, rounds its registers and binds the memory `m`.
  /// [audio thread]
  VectorLanes(const EffectParams& p, DelayLine& m)
      : m_c(p.c), m_line(m), m_data(m.data), m_mask(m.mask), m_base(m.w & ~3u) {
    for (int s = 0; s < 192; ++s) m_k[s] = _mm_set1_ps(p.c[s]);
    for (int r = 0; r < 64; ++r) m_d[r] = static_cast<uint32_t>(p.d[r]) & ~3u;
  }
  /// Leaves the memory's write index where the block ended. [audio thread]
  ~VectorLanes() { m_line.w = m_base; }
  VectorLanes(const VectorLanes&) = delete;
  VectorLanes& operator=(const VectorLanes&) = delete;

  /// Slot `slot`'s coefficient in all four lanes. [audio thread]
  Value K(int slot) const { return m_k[slot]; }
  /// The memory at register `reg` for the step's four samples. [audio thread]
  Value Load(int reg) const { return _mm_loadu_ps(m_data + ((m_base + m_d[reg]) & m_mask)); }
  /// Writes the memory at register `reg` for the step's four samples. [audio thread]
  void Store(int reg, Value v) { _mm_storeu_ps(m_data + ((m_base + m_d[reg]) & m_mask), v); }
  /// Four samples of a run, the first in lane 3. [audio thread]
  static Value In(const float* run) { return Reverse(_mm_loadu_ps(run)); }
  /// Writes four samples of a run from lanes 3 to 0. [audio thread]
  static void Out(float* run, Value v) { _mm_storeu_ps(run, Reverse(v)); }
  /// The damped line of ScalarLanes::Line for four samples; `tap` is the last sample's.
  /// [audio thread]
  void Line(int dRead, int dWrite, int cPrev, int cRead, int cG, Value g, float& tap) {
    const Value part = K(cRead) * Load(dRead) + K(cG) * g;
    if (m_d[dRead] != m_d[dWrite]) {
      // Each sample's previous tap is the read of the sample before: lane k takes lane k + 1,
      // lane 3 the tap kept from the last step.
      const Value read = Load(dRead);
      const Value shifted = _mm_move_ss(read, _mm_set_ss(tap));
      Store(dWrite, part + K(cPrev) * _mm_shuffle_ps(shifted, shifted, _MM_SHUFFLE(0, 3, 2, 1)));
      tap = _mm_cvtss_f32(read);
      return;
    }
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, part);
    for (int k = 3; k >= 0; --k) {
      lanes[k] = lanes[k] + m_c[cPrev] * tap;
      tap = lanes[k];
    }
    Store(dWrite, _mm_load_ps(lanes));
  }
  /// Moves on to the next four samples. [audio thread]
  void Advance() { m_base = (m_base - 4) & m_mask; }

 private:
  static Value Reverse(Value v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 1, 2, 3)); }

  __m128 m_k[192];
  uint32_t m_d[64];
  const float* m_c;
  DelayLine& m_line;
  float* m_data;
  uint32_t m_mask;
  uint32_t m_base;
};

/// An all-pass step: M[write] = c0 x M[read] + c1 x x; returns c2 x M[read] + c3 x x, the
/// second read made after the write. [audio thread]
template <class Lanes>
typename Lanes::Value AllPassStep(Lanes& m, int dRead, int dWrite, const int (&c)[4],
                                  typename Lanes::Value x) {
  m.Store(dWrite, m.K(c[0]) * m.Load(dRead) + m.K(c[1]) * x);
  return m.K(c[2]) * m.Load(dRead) + m.K(c[3]) * x;
}

}  // namespace synth
