/*
 * Runs the variation processor chosen by m_processor[2] over the left and right variation runs of
 * m_mix. The delay processors here first pass both runs through RunInputFilters, then give
 * RunQuadSteps two lambdas: offsets moves the read points, and sample reads the taps, writes the
 * line and forms both outputs. The lambdas share m_variation, where LFO phases, smoothing and
 * filter state live on between calls, so an offset must be worked out before the sample step that
 * uses it.
 */
#include <algorithm>
#include <cmath>

#include "synth/chip/ConditionRuns.h"
#include "synth/chip/EffectDsp.h"
#include "synth/chip/QuadSteps.h"

// The group-0 variation processors: modulated delays, amplitude modulation, the multi-tap
// delay and the input filters.
namespace synth {

namespace {

// Two filter sections of three coefficients per channel: the first three slots hold the low EQ,
// the last three the high EQ, in the order DesignInputEq uses.
constexpr int kLeftSlots[6] = {127, 126, 128, 168, 167, 169};
constexpr int kRightSlots[6] = {153, 152, 154, 156, 155, 157};
// 2^-22, which brings the triangle down to a range of about 0 to 1: 2097152 becomes 0.5.
constexpr float kTriangleUnit = 1.0f / 4194304.0f;

// Centre, input and coefficient slots of the smoothed voices, and their centre', depth and
// second-depth slots.
struct SmoothSlots {
  // phase, depth, phase2 and depth2 index the integers p.ri; the other four index the coefficients
  // p.c.
  int phase, centre, input, coefficient, centre2, depth, phase2, depth2;
};
constexpr SmoothSlots kSmooth[4] = {{110, 111, 114, 113, 115, 117, 116, 118},
                                    {121, 122, 124, 123, 125, 133, 132, 134},
                                    {136, 137, 139, 138, 140, 149, 141, 150},
                                    {141, 142, 144, 143, 145, 165, 141, 165}};

}  // namespace

void EffectDsp::RunVariation() {
  switch (m_processor[2]) {
    case EffectProcessor::ModDelayTwo: RunModDelay(2); break;
    case EffectProcessor::ModDelayThree: RunModDelay(3); break;
    case EffectProcessor::SmoothedModDelay: RunSmoothedModDelay(false); break;
    case EffectProcessor::AmpModFour: RunSmoothedModDelay(true); break;
    case EffectProcessor::AmpModTwo: RunAmpModTwo(); break;
    case EffectProcessor::MultiTapDelay: RunMultiTap(); break;
    case EffectProcessor::InputFilters: RunInputFilters(); break;
    case EffectProcessor::PhaseShifter: RunPhaseShifter(); break;
    case EffectProcessor::EarlyReflections: RunEarlyReflections(); break;
    case EffectProcessor::Distortion: RunDistortion(true); break;
    case EffectProcessor::FilterChain: RunDistortion(false); break;
    case EffectProcessor::VariationReverb: RunVariationReverb(); break;
    case EffectProcessor::SweptFilter: RunSweptFilter(); break;
    case EffectProcessor::DelayNetwork: RunDelayNetwork(); break;
    default: break;
  }
}

void EffectDsp::RunInputFilters() {
  ConditionRuns(m_mix + kRunVariationLeft, m_mix + kRunVariationRight, m_variation.left,
                m_variation.right, m_params.c, kLeftSlots, kRightSlots);
}

// Voice 0 feeds the left output and voice 1 the right. The optional voice 2 feeds both, from a
// separate tap per side but with one shared offset.
void EffectDsp::RunModDelay(int voices) {
  RunInputFilters();
  const EffectParams& p = m_params;
  const float* c = p.c;
  const int32_t* d = p.d;
  const int32_t offset[3] = {0, p.ri[121], p.ri[136]};
  const int32_t depth[3] = {p.ri[117], p.ri[133], p.ri[149]};
  VariationState& s = m_variation;
  const auto offsets = [&] {
    // The mask wraps the phase at 2^23: 8388600 plus a step of 10 gives 2.
    s.phase[0] = (s.phase[0] + p.ri[119]) & 0x7FFFFF;
    for (int v = 0; v < voices; ++v) {
      // Multiplied in 64 bits: a triangle value near 2^22 times a depth of 1000 is beyond int32_t.
      SplitOffset(static_cast<int64_t>(Triangle23(s.phase[0] - offset[v])) * depth[v],
                  s.whole[v], s.fraction[v]);
    }
  };
  const auto sample = [&](auto& m, auto xl, auto xr, auto& outL, auto& outR) {
    const auto t1 = Tap(m, d[40] + s.whole[0], s.fraction[0]);
    const auto t2 = Tap(m, d[45] + s.whole[1], s.fraction[1]);
    if (voices == 3) {
      outL = c[181] * Tap(m, d[51] + s.whole[2], s.fraction[2]) + c[180] * t1 + c[178] * xl;
      outR = c[187] * Tap(m, d[56] + s.whole[2], s.fraction[2]) + c[185] * t2 + c[184] * xr;
    } else {
      outL = c[178] * xl + c[180] * t1;
      outR = c[184] * xr + c[185] * t2;
    }
    // The taps are read before these writes, so the feedback comes from what the line held before
    // this step.
    Put(m, d[58], c[171] * t1 + c[170] * xr + xl);
    Put(m, d[59], c[175] * t2 + xr);
  };
  RunQuadSteps(m_line[2], m_vector, m_mix + kRunVariationLeft, m_mix + kRunVariationRight,
               offsets, sample);
}

// Without amplitude, three voices add a second LFO's triangle to their smoothed sweep. With it, a
// fourth voice joins, driven by that second LFO alone, and the first three change level together
// with their delay.
void EffectDsp::RunSmoothedModDelay(bool amplitude) {
  RunInputFilters();
  const EffectParams& p = m_params;
  const float* c = p.c;
  const int32_t* d = p.d;
  VariationState& s = m_variation;
  const int voices = amplitude ? 4 : 3;
  const int ampSlot[3] = {131, 148, 164};
  const auto offsets = [&] {
    s.phase[0] = (s.phase[0] + p.ri[119]) & 0x7FFFFF;
    s.phase[1] = (s.phase[1] + p.ri[109]) & 0x7FFFFF;
    for (int v = 0; v < voices; ++v) {
      const SmoothSlots& k = kSmooth[v];
      const int lfo = amplitude && v == 3 ? 1 : 0;
      const float tri = static_cast<float>(Triangle23(s.phase[lfo] - p.ri[k.phase])) * kTriangleUnit;
      // One-pole smoothing that rounds the triangle's corners. It builds on its own last result,
      // so an extra call would change the sweep.
      s.smooth[v] = (tri - c[k.centre]) * c[k.input] + c[k.coefficient] * s.smooth[v];
      const float swing = (s.smooth[v] - c[k.centre2]) * 4.0f;
      float o = swing * static_cast<float>(p.ri[k.depth]);
      if (amplitude) {
        // A swing of 0.5 with a coefficient of 0.4 gives a level of 1.2. Voice 3 keeps a constant
        // level, and ampSlot has no entry for it.
        if (v < 3) s.amp[v] = 1.0f + swing * c[ampSlot[v]];
      } else {
        const float tri2 = static_cast<float>(Triangle23(s.phase[1] - p.ri[k.phase2]));
        o += tri2 * static_cast<float>(p.ri[k.depth2]) * kTriangleUnit;
      }
      SplitOffset(o, s.whole[v], s.fraction[v]);
    }
  };
  const auto sample = [&](auto& m, auto xl, auto xr, auto& outL, auto& outR) {
    const auto t1 = Tap(m, d[40] + s.whole[0], s.fraction[0]);
    const auto t2 = Tap(m, d[45] + s.whole[1], s.fraction[1]);
    const auto t3 = Tap(m, d[51] + s.whole[2], s.fraction[2]);
    if (amplitude) {
      const auto t4 = Tap(m, d[56] + s.whole[3], s.fraction[3]);
      outL = c[182] * t4 + c[181] * t3 * s.amp[2] + c[180] * t1 * s.amp[0] + c[178] * xl;
      outR = c[187] * t4 + c[186] * t3 * s.amp[2] + c[185] * t2 * s.amp[1] + c[184] * xr;
    } else {
      outL = c[181] * t3 + c[180] * t1 + c[178] * xl;
      outR = c[186] * t3 + c[185] * t2 + c[184] * xr;
    }
    Put(m, d[58], c[170] * xr + xl);
    Put(m, d[59], c[173] * xr);
  };
  RunQuadSteps(m_line[2], m_vector, m_mix + kRunVariationLeft, m_mix + kRunVariationRight,
               offsets, sample);
}

// Each voice feeds one side only, and the outputs have no dry term.
void EffectDsp::RunAmpModTwo() {
  RunInputFilters();
  const EffectParams& p = m_params;
  const float* c = p.c;
  const int32_t* d = p.d;
  VariationState& s = m_variation;
  // Per voice: depth, and the two slots whose product shifts the read point back.
  const int depthSlot[2] = {117, 133};
  // These index p.c, although kSmooth uses the same numbers for p.ri.
  const int shiftSlot[2][2] = {{118, 116}, {134, 132}};
  const int ampSlot[2] = {131, 148};
  const auto offsets = [&] {
    s.phase[0] = (s.phase[0] + p.ri[119]) & 0x7FFFFF;
    for (int v = 0; v < 2; ++v) {
      const SmoothSlots& k = kSmooth[v];
      const float tri = static_cast<float>(Triangle23(s.phase[0] - p.ri[k.phase])) * kTriangleUnit;
      const float input = std::clamp(tri - c[k.centre], -1.0f, 1.0f);
      s.smooth[v] = input * c[k.input] + c[k.coefficient] * s.smooth[v];
      // With swing held within -1 to 1, the level departs from 1 by no more than the size of its
      // coefficient, and the read point swings by no more than the depth.
      const float swing = std::clamp((s.smooth[v] - c[k.centre2]) * 4.0f, -1.0f, 1.0f);
      const float o = swing * static_cast<float>(p.ri[depthSlot[v]]) -
                      c[shiftSlot[v][0]] * c[shiftSlot[v][1]];
      s.amp[v] = 1.0f + swing * c[ampSlot[v]];
      SplitOffset(o, s.whole[v], s.fraction[v]);
    }
  };
  const auto sample = [&](auto& m, auto xl, auto xr, auto& outL, auto& outR) {
    const auto t1 = Tap(m, d[40] + s.whole[0], s.fraction[0]);
    const auto t2 = Tap(m, d[45] + s.whole[1], s.fraction[1]);
    Put(m, d[58], c[170] * xr + xl);
    Put(m, d[59], c[173] * xr);
    outL = t1 * s.amp[0] * c[180];
    outR = t2 * s.amp[1] * c[185];
  };
  RunQuadSteps(m_line[2], m_vector, m_mix + kRunVariationLeft, m_mix + kRunVariationRight,
               offsets, sample);
}

void EffectDsp::RunMultiTap() {
  RunInputFilters();
  const float* c = m_params.c;
  const int32_t* d = m_params.d;
  VariationState& s = m_variation;
  const auto sample = [&](auto& m, auto xl, auto xr, auto& outL, auto& outR) {
    const auto t1 = Tap(m, d[40]);
    const auto t2 = Tap(m, d[45]);
    const auto t3 = Tap(m, d[51]);
    const auto t4 = Tap(m, d[56]);
    // The fed-back taps are damped by mixing in their previous sample, which tapPrev keeps; the
    // outputs below use the undamped taps.
    const auto md = c[158] * Previous(t1, s.tapPrev[0]) + c[159] * t1;
    const auto ld = c[160] * Previous(t2, s.tapPrev[1]) + c[161] * t2;
    // The coefficients decide the routing: with c[172] and c[174] at 0, t1 returns only to d[58]
    // and t2 only to d[59]; otherwise the echoes cross.
    Put(m, d[58], c[172] * ld + c[171] * md + c[170] * xr + xl);
    Put(m, d[59], c[175] * ld + c[174] * md + c[173] * xr);
    outL = c[178] * xl + c[182] * t4 + c[181] * t3 + c[180] * t1 + c[179] * xr;
    outR = c[183] * xl + c[187] * t4 + c[186] * t3 + c[185] * t2 + c[184] * xr;
  };
  // No modulation: the taps stay put over the block.
  RunQuadSteps(m_line[2], m_vector, m_mix + kRunVariationLeft, m_mix + kRunVariationRight,
               [] {}, sample, true);
}

}  // namespace synth
