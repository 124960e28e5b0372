#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "synth/chip/ChipConstants.h"
#include "synth/chip/EffectParams.h"

// Four-sample steps of the modulated delay processors. A processor writes its per-sample work
// once, as a generic body over a sample type and a memory type; the body runs
//   - on float samples and the DelayLine: one sample (the plain form);
//   - on Quad samples and a QuadLine: four consecutive samples at once (the vector form);
//   - on ProbeValue samples and a StepProbe: nothing is computed, the memory accesses of the
//     step are recorded to decide whether the four-wide step gives the plain form's result.
// The write index moves down one place per sample, so the four samples of a step occupy four
// consecutive memory places in falling order: lane k of a Quad holds sample 3 - k of the step
// (memory order), and inputs and outputs are reversed when they enter and leave the step.
namespace synth {

/// Four samples of a step in memory order (lane k is sample 3 - k).
struct Quad {
  __m128 v;
};
inline Quad operator+(Quad a, Quad b) { return {_mm_add_ps(a.v, b.v)}; }
inline Quad operator-(Quad a, Quad b) { return {_mm_sub_ps(a.v, b.v)}; }
inline Quad operator*(Quad a, Quad b) { return {_mm_mul_ps(a.v, b.v)}; }
inline Quad operator*(float a, Quad b) { return {_mm_mul_ps(_mm_set1_ps(a), b.v)}; }
inline Quad operator*(Quad a, float b) { return {_mm_mul_ps(a.v, _mm_set1_ps(b))}; }

/// Four consecutive run samples (16-byte aligned) as a Quad. [audio thread]
inline Quad LoadSamples(const float* run) {
  const __m128 v = _mm_load_ps(run);
  return {_mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 1, 2, 3))};
}
/// Stores a Quad as four consecutive run samples (16-byte aligned). [audio thread]
inline void StoreSamples(float* run, Quad q) {
  _mm_store_ps(run, _mm_shuffle_ps(q.v, q.v, _MM_SHUFFLE(0, 1, 2, 3)));
}

/// The value of each sample's previous sample: for a single sample the remembered one, which
/// becomes `sample`. [audio thread]
inline float Previous(float sample, float& remembered) {
  const float previous = remembered;
  remembered = sample;
  return previous;
}
/// The same for the four samples of a step; the step's last sample is remembered.
inline Quad Previous(Quad samples, float& remembered) {
  const __m128 withOld = _mm_move_ss(samples.v, _mm_set_ss(remembered));
  remembered = _mm_cvtss_f32(samples.v);
  return {_mm_shuffle_ps(withOld, withOld, _MM_SHUFFLE(0, 3, 2, 1))};
}

/// Delay memory access of the plain form. [audio thread]
inline float Tap(DelayLine& m, int32_t offset) { return m.At(offset); }
inline float Tap(DelayLine& m, int32_t offset, float fraction) { return m.Read(offset, fraction); }
inline void Put(DelayLine& m, int32_t offset, float value) { m.At(offset) = value; }

/// A DelayLine seen four samples at a time. The memory carries 4 spare floats after its end
/// that always equal its first four, so that a four-wide read that wraps sees the right values.
struct QuadLine {
  DelayLine& line;
  /// The first of the four places a step touches at `offset`.
  float* Place(int32_t offset) const {
    return line.data + ((line.w + static_cast<uint32_t>(offset) - 3u) & line.mask);
  }
};
inline Quad Tap(const QuadLine& m, int32_t offset) { return {_mm_loadu_ps(m.Place(offset))}; }
inline Quad Tap(const QuadLine& m, int32_t offset, float fraction) {
  const Quad a = Tap(m, offset);
  return a + (Tap(m, offset + 1) - a) * fraction;
}
/// Writes four samples at `offset` and keeps the spare floats equal to the first four.
inline void Put(const QuadLine& m, int32_t offset, Quad value) {
  float* place = m.Place(offset);
  _mm_storeu_ps(place, value.v);
  float* data = m.line.data;
  const uint32_t size = m.line.mask + 1;
  const auto start = static_cast<uint32_t>(place - data);
  if (start < 4) {
    _mm_storeu_ps(data + size, _mm_loadu_ps(data));
  } else if (start > size - 4) {
    _mm_storeu_ps(data, _mm_loadu_ps(data + size));
  }
}

/// A sample that carries no value: the body runs on it only to show its memory accesses.
struct ProbeValue {};
inline ProbeValue operator+(ProbeValue, ProbeValue) { return {}; }
inline ProbeValue operator-(ProbeValue, ProbeValue) { return {}; }
inline ProbeValue operator*(ProbeValue, ProbeValue) { return {}; }
inline ProbeValue operator*(float, ProbeValue) { return {}; }
inline ProbeValue operator*(ProbeValue, float) { return {}; }
inline ProbeValue Previous(ProbeValue, float&) { return {}; }

/// Records the memory accesses of one step in body order and tells whether running the step
/// four samples at once reads or leaves the same values as four single samples.
class StepProbe {
 public:
  explicit StepProbe(const DelayLine& line) : m_mask(line.mask) {}
  /// Forgets the recorded accesses. [audio thread]
  void Clear() { m_count = 0; }
  /// Records a read at `offset` (and `offset + 1` when interpolated). [audio thread]
  void Read(int32_t offset, bool interpolated) { Record(offset, interpolated ? 1 : 0, false); }
  /// Records a write at `offset`. [audio thread]
  void Write(int32_t offset) { Record(offset, 0, true); }
  /// True when the four-wide step gives the single samples' result: no place that one sample
  /// of the step writes is read or written by another sample in an order that the four-wide
  /// step changes (a single-sample read sees the writes of the samples before it, a four-wide
  /// read sees either all or none of them). [audio thread]
  bool FourWideMatches() const { return Room() > 0; }
  /// How far the accesses are from meeting within a step: 0 when the four-wide step differs,
  /// else the smallest change of the distance of two accesses (in places) that could make it
  /// differ. [audio thread]
  int32_t Room() const {
    if (m_count > kMaxAccesses) return 0;
    int32_t room = INT32_MAX;
    for (int a = 0; a < m_count; ++a) {
      for (int b = a + 1; b < m_count; ++b) {
        if (m_write[a] || m_write[b]) room = std::min(room, PairRoom(a, b));
      }
    }
    return room;
  }
  /// The largest move of one access between `other` and this probe, recorded by the same body
  /// (the same kinds in the same order); INT32_MAX when they cannot be compared. If twice it
  /// stays below other.Room(), no two accesses came close enough to meet. [audio thread]
  int32_t LargestMove(const StepProbe& other) const {
    if (other.m_count != m_count || m_count > kMaxAccesses) return INT32_MAX;
    int64_t largest = 0;
    for (int a = 0; a < m_count; ++a) {
      const int64_t move = static_cast<int64_t>(m_offset[a]) - other.m_offset[a];
      largest = std::max(largest, move < 0 ? -move : move);
    }
    return static_cast<int32_t>(std::min<int64_t>(largest, INT32_MAX));
  }

 private:
  // The early-reflection network makes 28 accesses a step.
  static constexpr int kMaxAccesses = 32;

  void Record(int32_t offset, int span, bool write) {
    if (m_count < kMaxAccesses) {
      m_offset[m_count] = offset;
      m_span[m_count] = static_cast<uint8_t>(span);
      m_write[m_count] = write;
    }
    ++m_count;
  }

  // Sample i of the step touches place offset - i (an interpolated read also offset + 1 - i).
  // When a place of the earlier access `first` (in body order) and one of the later `second`
  // lie delta = second - first apart, they meet for the samples i (second) and i + delta
  // (first). Four single samples and one four-wide step then differ exactly when the first
  // access belongs to the later sample (delta -1 to -3): a write followed by a read (the
  // single read does not see a later sample's write, the four-wide read does), a read
  // followed by a write (the single read sees an earlier sample's write, the four-wide read
  // does not), two writes (the later sample's write must be the one that stays).
  // delta + 3 runs over start .. start + length - 1 (mod the memory size); a conflict is a
  // value 0 to 2 in it. The room is how far that run is from 0 to 2 on either side.
  int32_t PairRoom(int first, int second) const {
    const uint32_t length = 1u + m_span[first] + m_span[second];
    const uint32_t start = (static_cast<uint32_t>(m_offset[second]) -
                            static_cast<uint32_t>(m_offset[first]) - m_span[first] + 3u) & m_mask;
    if (start <= 2 || start > m_mask + 1 - length) return 0;
    return static_cast<int32_t>(std::min(start - 2, m_mask + 2 - length - start));
  }

  uint32_t m_mask;
  int m_count = 0;
  int32_t m_offset[kMaxAccesses];
  uint8_t m_span[kMaxAccesses];  // 1 for an interpolated read (it also reads offset + 1)
  bool m_write[kMaxAccesses];
};
inline ProbeValue Tap(StepProbe& m, int32_t offset) {
  m.Read(offset, false);
  return {};
}
inline ProbeValue Tap(StepProbe& m, int32_t offset, float) {
  m.Read(offset, true);
  return {};
}
inline void Put(StepProbe& m, int32_t offset, ProbeValue) { m.Write(offset); }

/// Runs a block of two channels in steps of four samples. `prepare()` runs at the start of each
/// step (the LFO offsets change only there); `body(memory, xLeft, xRight, outLeft, outRight)`
/// is the processor's per-sample work, generic over the sample and memory types above. With
/// `vector` a step runs four-wide unless its probe shows that it would read or write
/// differently; otherwise it runs as four single samples, after which the spare floats are
/// brought up to date. Left and right runs are 16-byte aligned; the outputs replace them.
/// With `fixedOffsets` (a body whose offsets do not change within the block) only the first
/// step is probed. [audio thread]
template <class Prepare, class Body>
void RunQuadSteps(DelayLine& line, bool vector, float* left, float* right, Prepare&& prepare,
                  Body&& body, bool fixedOffsets = false) {
  // The probes of this step and of the last step that was checked in full: a step whose
  // accesses moved too little to meet (the modulation moves them slowly) or not at all reuses
  // the last answer.
  StepProbe probes[2] = {StepProbe(line), StepProbe(line)};
  int checked = -1;
  int32_t checkedRoom = 0;
  for (int i = 0; i < kBlockFrames; i += 4) {
    prepare();
    bool fourWide = vector;
    if (fourWide && fixedOffsets && checked >= 0) {
      fourWide = checkedRoom > 0;
    } else if (fourWide) {
      StepProbe& probe = probes[checked == 0 ? 1 : 0];
      probe.Clear();
      ProbeValue outL, outR;
      body(probe, ProbeValue{}, ProbeValue{}, outL, outR);
      const int32_t move = checked < 0 ? INT32_MAX : probe.LargestMove(probes[checked]);
      if (move != 0 && (checkedRoom == 0 || move >= checkedRoom / 2 + (checkedRoom & 1))) {
        checked = checked == 0 ? 1 : 0;
        checkedRoom = probe.Room();
      }
      fourWide = checkedRoom > 0;
    }
    if (fourWide) {
      QuadLine quad{line};
      Quad outL, outR;
      body(quad, LoadSamples(left + i), LoadSamples(right + i), outL, outR);
      StoreSamples(left + i, outL);
      StoreSamples(right + i, outR);
      line.w = (line.w - 4) & line.mask;
      continue;
    }
    for (int k = i; k < i + 4; ++k) {
      float outL, outR;
      body(line, left[k], right[k], outL, outR);
      left[k] = outL;
      right[k] = outR;
      line.Advance();
    }
    if (vector) {
      for (int k = 0; k < 4; ++k) line.data[line.mask + 1 + k] = line.data[k];
    }
  }
}

}  // namespace synth
