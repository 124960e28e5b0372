/*
 * Turns a voice's fetched integer block into filtered float samples and adds them to the shared
 * mix runs, scaled by ramped send gains. There are two routes to that result: a scalar one that
 * finishes a voice in a single call, and a batch that copies voices into SSE lanes and mixes them
 * together when flushed. Both use the same routing table and leave the filter's end state in the
 * voice, so its next block continues from there. A partly filled batch reaches the mix only
 * through an explicit flush.
 */
#include "synth/chip/VoiceMixer.h"

#include <xmmintrin.h>

#include <cstdint>

#include "synth/chip/ChipShared.h"
#include "synth/chip/RenderVoice.h"

namespace synth {

namespace {

// The run each send gain adds into and the flag that switches it.
struct SendRoute {
  int run;
  uint32_t flag;
};
// The index is also the index into a voice's send gains, so the order matters: the first three
// entries must stay dry left, dry right and reverb, because a count of 3 cuts the table there.
constexpr SendRoute kRoutes[7] = {
    {kRunDryLeft, voiceflag::kSendDry},           {kRunDryRight, voiceflag::kSendDry},
    {kRunReverb, voiceflag::kSendReverb},         {kRunChorusLeft, voiceflag::kSendChorus},
    {kRunChorusRight, voiceflag::kSendChorus},    {kRunVariationLeft, voiceflag::kSendVariation},
    {kRunVariationRight, voiceflag::kSendVariation}};

// The reduced first build mixes only the dry and reverb sends.
int SendCount(const ChipShared& shared) {
  return shared.buildType == EngineBuildType::ReducedFirst ? 3 : 7;
}

}  // namespace

void FilterMixPlain(RenderVoice& v, const ChipShared& shared) {
  float y[kBlockFrames];
  const int32_t* in = shared.fetched;
  if (shared.buildType == EngineBuildType::ReducedFirst) {
    for (int i = 0; i < kBlockFrames; ++i) y[i] = static_cast<float>(in[i]);
  } else {
    float f = v.coefStart;
    // The ramp steps after each sample, so the first sample uses the start value and the last
    // stops one step short of the end value. The gain ramps below do the same.
    const float df = (v.coefEnd - v.coefStart) * (1.0f / kBlockFrames);
    float band = v.band;
    float low = v.low;
    const float damping = v.damping;
    for (int i = 0; i < kBlockFrames; ++i) {
      const float x = static_cast<float>(in[i]);
      // The band is updated first and the low output then uses the new band; swapping the two
      // lines would change the filter's response.
      band = band + f * ((x - band * damping) - low);
      low = low + f * band;
      y[i] = low;
      f += df;
    }
    v.band = band;
    v.low = low;
  }
  const int sends = SendCount(shared);
  for (int k = 0; k < sends; ++k) {
    if ((v.flags & kRoutes[k].flag) == 0) continue;
    float g = v.gainStart * kOutputScale * v.sendGainPrev[k];
    const float end = v.gainEnd * kOutputScale * v.sendGain[k];
    const float dg = (end - g) * (1.0f / kBlockFrames);
    float* run = shared.mix + kRoutes[k].run;
    for (int i = 0; i < kBlockFrames; ++i) {
      run[i] += y[i] * g;
      g += dg;
    }
  }
}

// Must run before the first use, since the lane arrays have no initialisers. Zeros also matter
// later: a flush loads whole groups of four, including lanes that no voice took.
void VoiceBatch::Reset() {
  m_lanes = 0;
  for (int l = 0; l < kLanes; ++l) {
    m_damping[l] = m_coefStart[l] = m_coefEnd[l] = m_band[l] = m_low[l] = 0.0f;
    for (int k = 0; k < 7; ++k) m_gainStart[k][l] = m_gainEnd[k][l] = 0.0f;
    m_voices[l] = nullptr;
  }
  for (bool& any : m_anySend) any = false;
}

// The samples are copied, so the fetch buffer may be refilled for the next voice. The voice itself
// is kept by pointer and must stay valid until the flush, which is also when its filter state is
// updated.
void VoiceBatch::Add(RenderVoice& v, const ChipShared& shared) {
  const int lane = m_lanes++;
  m_voices[lane] = &v;
  m_damping[lane] = v.damping;
  m_coefStart[lane] = v.coefStart;
  m_coefEnd[lane] = v.coefEnd;
  m_band[lane] = v.band;
  m_low[lane] = v.low;
  for (int k = 0; k < 7; ++k) {
    const bool on = (v.flags & kRoutes[k].flag) != 0;
    m_anySend[k] = m_anySend[k] || on;
    // A send switched off for this voice may be on for another in the batch, so its gain is zeroed
    // here rather than skipped.
    m_gainStart[k][lane] = on ? v.gainStart * kOutputScale * v.sendGainPrev[k] : 0.0f;
    m_gainEnd[k][lane] = on ? v.gainEnd * kOutputScale * v.sendGain[k] : 0.0f;
  }
  const int32_t* in = shared.fetched;
  // Lane 5, for example, goes to the second group at offset 1 and fills elements 1, 5, 9 and so
  // on.
  float* samples = m_samples[lane / 4] + lane % 4;
  for (int i = 0; i < kBlockFrames; ++i) samples[4 * i] = static_cast<float>(in[i]);
  if (m_lanes == kLanes) Flush(shared);
}

namespace {

// One group's state-variable low-pass registers, four lanes wide.
struct BatchLaneFilter {
  __m128 f, df, damping, band, low;

  BatchLaneFilter(const float* coefStart, const float* coefEnd, const float* damp, const float* b, const float* l)
      : f(_mm_load_ps(coefStart)),
        df(_mm_mul_ps(_mm_sub_ps(_mm_load_ps(coefEnd), f), _mm_set1_ps(1.0f / kBlockFrames))),
        damping(_mm_load_ps(damp)),
        band(_mm_load_ps(b)),
        low(_mm_load_ps(l)) {}

  // Filters sample `x` in place.
  void Step(float* x) {
    band = _mm_add_ps(band, _mm_mul_ps(f, _mm_sub_ps(_mm_sub_ps(_mm_load_ps(x), _mm_mul_ps(band, damping)), low)));
    low = _mm_add_ps(low, _mm_mul_ps(f, band));
    _mm_store_ps(x, low);
    f = _mm_add_ps(f, df);
  }
};

}  // namespace

void VoiceBatch::Flush(const ChipShared& shared) {
  if (m_lanes == 0) return;
  // Rounds up to whole groups: 4 lanes give 1 group, 5 give 2.
  const int groups = (m_lanes + 3) / 4;
  // Lanes left empty in the last group hold the samples of an earlier flush; their gains are 0,
  // but a sample of any value must not reach the mix.
  for (int lane = m_lanes; lane < 4 * groups; ++lane) {
    float* samples = m_samples[lane / 4] + lane % 4;
    for (int i = 0; i < kBlockFrames; ++i) samples[4 * i] = 0.0f;
  }
  if (shared.buildType != EngineBuildType::ReducedFirst) {
    // The filter's recursion is a chain of dependent steps: two groups side by side keep the
    // processor busy while each one waits for its own previous step.
    BatchLaneFilter first(m_coefStart, m_coefEnd, m_damping, m_band, m_low);
    if (groups == 2) {
      BatchLaneFilter second(m_coefStart + 4, m_coefEnd + 4, m_damping + 4, m_band + 4, m_low + 4);
      for (int i = 0; i < kBlockFrames; ++i) {
        first.Step(m_samples[0] + 4 * i);
        second.Step(m_samples[1] + 4 * i);
      }
      _mm_store_ps(m_band + 4, second.band);
      _mm_store_ps(m_low + 4, second.low);
    } else {
      for (int i = 0; i < kBlockFrames; ++i) first.Step(m_samples[0] + 4 * i);
    }
    _mm_store_ps(m_band, first.band);
    _mm_store_ps(m_low, first.low);
    // Stops at the taken lanes, as the remaining voice pointers are null.
    for (int l = 0; l < m_lanes; ++l) {
      m_voices[l]->band = m_band[l];
      m_voices[l]->low = m_low[l];
    }
  }
  const int sends = SendCount(shared);
  const __m128 step = _mm_set1_ps(1.0f / kBlockFrames);
  for (int group = 0; group < groups; ++group) {
    const float* samples = m_samples[group];
    for (int k = 0; k < sends; ++k) {
      if (!m_anySend[k]) continue;
      __m128 g = _mm_load_ps(m_gainStart[k] + 4 * group);
      const __m128 dg = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(m_gainEnd[k] + 4 * group), g), step);
      float* run = shared.mix + kRoutes[k].run;
      for (int i = 0; i < kBlockFrames; i += 4) {
        __m128 p0 = _mm_mul_ps(_mm_load_ps(samples + 4 * i), g);
        g = _mm_add_ps(g, dg);
        __m128 p1 = _mm_mul_ps(_mm_load_ps(samples + 4 * i + 4), g);
        g = _mm_add_ps(g, dg);
        __m128 p2 = _mm_mul_ps(_mm_load_ps(samples + 4 * i + 8), g);
        g = _mm_add_ps(g, dg);
        __m128 p3 = _mm_mul_ps(_mm_load_ps(samples + 4 * i + 12), g);
        g = _mm_add_ps(g, dg);
        // Before this, each vector holds one sample of four voices; afterwards each holds four
        // consecutive samples of one voice, so adding the vectors sums the voices.
        _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
        const __m128 sum = _mm_add_ps(_mm_add_ps(p0, p1), _mm_add_ps(p2, p3));
        _mm_storeu_ps(run + i, _mm_add_ps(_mm_loadu_ps(run + i), sum));
      }
    }
  }
  Reset();
}

}  // namespace synth
