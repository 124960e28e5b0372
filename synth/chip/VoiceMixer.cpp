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
    const float df = (v.coefEnd - v.coefStart) * (1.0f / kBlockFrames);
    float band = v.band;
    float low = v.low;
    const float damping = v.damping;
    for (int i = 0; i < kBlockFrames; ++i) {
      const float x = static_cast<float>(in[i]);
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

void VoiceBatch::Reset() {
  m_lanes = 0;
  for (float& s : m_samples) s = 0.0f;
  for (int l = 0; l < 4; ++l) {
    m_damping[l] = m_coefStart[l] = m_coefEnd[l] = m_band[l] = m_low[l] = 0.0f;
    for (int k = 0; k < 7; ++k) m_gainStart[k][l] = m_gainEnd[k][l] = 0.0f;
    m_voices[l] = nullptr;
  }
  for (bool& any : m_anySend) any = false;
}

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
    m_gainStart[k][lane] = on ? v.gainStart * kOutputScale * v.sendGainPrev[k] : 0.0f;
    m_gainEnd[k][lane] = on ? v.gainEnd * kOutputScale * v.sendGain[k] : 0.0f;
  }
  const int32_t* in = shared.fetched;
  for (int i = 0; i < kBlockFrames; ++i) m_samples[4 * i + lane] = static_cast<float>(in[i]);
  if (m_lanes == 4) Flush(shared);
}

void VoiceBatch::Flush(const ChipShared& shared) {
  if (m_lanes == 0) return;
  if (shared.buildType != EngineBuildType::ReducedFirst) {
    __m128 f = _mm_load_ps(m_coefStart);
    const __m128 df =
        _mm_mul_ps(_mm_sub_ps(_mm_load_ps(m_coefEnd), f), _mm_set1_ps(1.0f / kBlockFrames));
    const __m128 damping = _mm_load_ps(m_damping);
    __m128 band = _mm_load_ps(m_band);
    __m128 low = _mm_load_ps(m_low);
    for (int i = 0; i < kBlockFrames; ++i) {
      const __m128 x = _mm_load_ps(m_samples + 4 * i);
      band = _mm_add_ps(band, _mm_mul_ps(f, _mm_sub_ps(_mm_sub_ps(x, _mm_mul_ps(band, damping)), low)));
      low = _mm_add_ps(low, _mm_mul_ps(f, band));
      _mm_store_ps(m_samples + 4 * i, low);
      f = _mm_add_ps(f, df);
    }
    _mm_store_ps(m_band, band);
    _mm_store_ps(m_low, low);
    for (int l = 0; l < m_lanes; ++l) {
      m_voices[l]->band = m_band[l];
      m_voices[l]->low = m_low[l];
    }
  }
  const int sends = SendCount(shared);
  const __m128 step = _mm_set1_ps(1.0f / kBlockFrames);
  for (int k = 0; k < sends; ++k) {
    if (!m_anySend[k]) continue;
    __m128 g = _mm_load_ps(m_gainStart[k]);
    const __m128 dg = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(m_gainEnd[k]), g), step);
    float* run = shared.mix + kRoutes[k].run;
    for (int i = 0; i < kBlockFrames; i += 4) {
      __m128 p0 = _mm_mul_ps(_mm_load_ps(m_samples + 4 * i), g);
      g = _mm_add_ps(g, dg);
      __m128 p1 = _mm_mul_ps(_mm_load_ps(m_samples + 4 * i + 4), g);
      g = _mm_add_ps(g, dg);
      __m128 p2 = _mm_mul_ps(_mm_load_ps(m_samples + 4 * i + 8), g);
      g = _mm_add_ps(g, dg);
      __m128 p3 = _mm_mul_ps(_mm_load_ps(m_samples + 4 * i + 12), g);
      g = _mm_add_ps(g, dg);
      _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
      const __m128 sum = _mm_add_ps(_mm_add_ps(p0, p1), _mm_add_ps(p2, p3));
      _mm_storeu_ps(run + i, _mm_add_ps(_mm_loadu_ps(run + i), sum));
    }
  }
  Reset();
}

}  // namespace synth
