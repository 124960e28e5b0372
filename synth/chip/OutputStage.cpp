/*
 * Writes a block of the mix buffer to the host channels under a master gain that moves at most one
 * step per block. Run steps the gain first, then writes and, if the meter is on, measures with
 * that same gain. Peaks gather over blocks until ReadPeaks takes them.
 */
#include "synth/chip/OutputStage.h"

#include <xmmintrin.h>

#include <cmath>

#include "synth/chip/ChipConstants.h"

namespace synth {

namespace {

// A change from 1.0 to 0.0 takes 32 blocks, since 255 / 8 is 31.875.
constexpr float kGainStep = 8.0f / 255.0f;

template <bool kReplacing>
void WritePlain(const float* mix, float gain, float* left, float* right) {
  const float g = gain * kOutputScale;
  for (int i = 0; i < kBlockFrames; ++i) {
    if constexpr (kReplacing) {
      left[i] = g * mix[i];
      // The mix buffer holds the whole left run first, then the right run from kBlockFrames.
      right[i] = g * mix[kBlockFrames + i];
    } else {
      left[i] += g * mix[i];
      right[i] += g * mix[kBlockFrames + i];
    }
  }
}

template <bool kReplacing>
void WriteVector(const float* mix, float gain, float* left, float* right) {
  const __m128 g = _mm_set1_ps(gain * kOutputScale);
  for (int i = 0; i < kBlockFrames; i += 4) {
    __m128 l = _mm_mul_ps(g, _mm_load_ps(mix + i));
    __m128 r = _mm_mul_ps(g, _mm_load_ps(mix + kBlockFrames + i));
    if constexpr (!kReplacing) {
      // The host channels are accessed unaligned, so they may start at any float; the mix buffer
      // must be 16-byte aligned.
      l = _mm_add_ps(_mm_loadu_ps(left + i), l);
      r = _mm_add_ps(_mm_loadu_ps(right + i), r);
    }
    _mm_storeu_ps(left + i, l);
    _mm_storeu_ps(right + i, r);
  }
}

float PeakPlain(const float* run, float gain, float peak) {
  for (int i = 0; i < kBlockFrames; ++i) peak = std::fmax(peak, std::fabs(gain * run[i]));
  return peak;
}

float PeakVector(const float* run, float gain, float peak) {
  // -0.0f has only its sign bit set, so the andnot below clears that bit and leaves the absolute
  // value.
  const __m128 sign = _mm_set1_ps(-0.0f);
  const __m128 g = _mm_set1_ps(gain);
  __m128 m = _mm_set1_ps(peak);
  for (int i = 0; i < kBlockFrames; i += 4) {
    m = _mm_max_ps(m, _mm_andnot_ps(sign, _mm_mul_ps(g, _mm_load_ps(run + i))));
  }
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, m);
  return std::fmax(std::fmax(lanes[0], lanes[1]), std::fmax(lanes[2], lanes[3]));
}

}  // namespace

void OutputStage::StepMasterGain() {
  if (m_current == m_target) return;
  if (m_current < m_target) {
    m_current = m_current + kGainStep >= m_target ? m_target : m_current + kGainStep;
  } else {
    // Stopping on the target lets the equality test above end the ramp: from 1.0 toward 0.98 a
    // full step would reach about 0.969, so the gain becomes 0.98.
    m_current = m_current - kGainStep <= m_target ? m_target : m_current - kGainStep;
  }
}

void OutputStage::Run(float* left, float* right, bool replacing) {
  const uint64_t t0 = ReadCycles();
  StepMasterGain();
  if (m_vector) {
    replacing ? WriteVector<true>(m_mix, m_current, left, right)
              : WriteVector<false>(m_mix, m_current, left, right);
  } else {
    replacing ? WritePlain<true>(m_mix, m_current, left, right)
              : WritePlain<false>(m_mix, m_current, left, right);
  }
  if (m_meter) {
    const auto peak = m_vector ? PeakVector : PeakPlain;
    m_peakLeft = peak(m_mix, m_current, m_peakLeft);
    m_peakRight = peak(m_mix + kBlockFrames, m_current, m_peakRight);
  }
  // The figure is cycles per frame and covers the gain step, the output and the meter.
  m_load.Add(static_cast<int32_t>((ReadCycles() - t0) / kBlockFrames));
}

void OutputStage::ReadPeaks(float& left, float& right) {
  // Peaks are gathered without kOutputScale, so it is applied here, before the reset.
  left = m_peakLeft * kOutputScale;
  right = m_peakRight * kOutputScale;
  m_peakLeft = m_peakRight = 0.0f;
}

}  // namespace synth
