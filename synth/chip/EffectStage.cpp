/*
 * Runs one block of audio through the effect engines on the runs of m_mix. The inputs are trimmed
 * first; then variation, chorus and reverb take their turns, each adding its result to the dry
 * pair and, for the first two, to the inputs of the engines still to come. An engine wakes on
 * audible input and sleeps after a long enough stretch of silent output, tracked in its EngineRun.
 * Its return level moves once per mixed block and is ramped across the frames.
 */
#include <xmmintrin.h>

#include <algorithm>

#include "synth/chip/ConditionRuns.h"
#include "synth/chip/EffectDsp.h"
#include "synth/chip/QuadSteps.h"

namespace synth {

namespace {

// Silent output blocks in a row that reverb, chorus and variation still mix before they stop.
constexpr int kTailLimit[3] = {1024, 256, 1024};
constexpr uint32_t kEngineFlag[3] = {effectflag::kReverb, effectflag::kChorus,
                                     effectflag::kVariation};
// Return smoothing slots: attack and decay of reverb, chorus, variation.
constexpr int kEffectStageAttackSlot[3] = {11, 87, 188};
constexpr int kEffectStageDecaySlot[3] = {12, 88, 189};

void ScalePlain(float* run, float g) {
  for (int i = 0; i < kBlockFrames; ++i) run[i] *= g;
}

void ScaleVector(float* run, float g) {
  const __m128 gv = _mm_set1_ps(g);
  // The aligned loads and stores need 16-byte aligned runs and a kBlockFrames divisible by four.
  for (int i = 0; i < kBlockFrames; i += 4) _mm_store_ps(run + i, _mm_mul_ps(_mm_load_ps(run + i), gv));
}

// dst[i] += (from + (to - from) * i / 128) * gain * src[i]
void AddRampPlain(float* dst, const float* src, float gain, float from, float to) {
  const float step = (to - from) * (1.0f / kBlockFrames);
  // The last frame stops one step short of "to", which is where the next mixed block starts, so
  // the ramps join without a repeated step.
  for (int i = 0; i < kBlockFrames; ++i) {
    const float level = from + step * static_cast<float>(i);
    dst[i] += level * gain * src[i];
  }
}

void AddRampVector(float* dst, const float* src, float gain, float from, float to) {
  const __m128 step = _mm_set1_ps((to - from) * (1.0f / kBlockFrames));
  const __m128 base = _mm_set1_ps(from);
  const __m128 g = _mm_set1_ps(gain);
  __m128 index = _mm_setr_ps(0.0f, 1.0f, 2.0f, 3.0f);
  const __m128 four = _mm_set1_ps(4.0f);
  for (int i = 0; i < kBlockFrames; i += 4) {
    const __m128 level = _mm_add_ps(base, _mm_mul_ps(step, index));
    const __m128 add = _mm_mul_ps(_mm_mul_ps(level, g), _mm_load_ps(src + i));
    _mm_store_ps(dst + i, _mm_add_ps(_mm_load_ps(dst + i), add));
    index = _mm_add_ps(index, four);
  }
}

}  // namespace

bool EffectDsp::RunIsSilent(const float* run) {
  for (int i = 0; i < kBlockFrames; ++i) {
    // Written as a negated range test so that a NaN, which fails both comparisons, counts as
    // sound.
    if (!(run[i] > -1.0f && run[i] < 1.0f)) return false;
  }
  return true;
}

bool EffectDsp::RunIsSilent(const float* left, const float* right) {
  return RunIsSilent(left) && RunIsSilent(right);
}

// Runs before the engines, so these gains touch only what is already in the runs; what one engine
// sends to another is scaled by the send gains in the Mix methods.
void EffectDsp::TrimEffectInputs() {
  const auto scale = m_vector ? ScaleVector : ScalePlain;
  const float* c = m_params.c;
  scale(m_mix + kRunDryLeft, c[190]);
  scale(m_mix + kRunDryRight, c[1]);
  if (m_flags & effectflag::kReverb) scale(m_mix + kRunReverb, c[17]);
  if (m_flags & effectflag::kChorus) {
    scale(m_mix + kRunChorusLeft, c[2]);
    scale(m_mix + kRunChorusRight, c[5]);
  }
  if (m_flags & effectflag::kVariation) {
    scale(m_mix + kRunVariationLeft, c[4]);
    scale(m_mix + kRunVariationRight, c[7]);
  }
}

// Returns the level before the step and leaves the new one in returnLevel, which gives both ends
// of the block's ramp. With decay 504/512 and attack 8/512, a level of 0 goes to 0.0156, then
// 0.0310, and on towards 1.
float EffectDsp::StepReturnLevel(int engine) {
  EngineRun& run = m_engines[engine];
  const float next = std::min(
      1.0f, run.returnLevel * m_params.c[kEffectStageDecaySlot[engine]] + m_params.c[kEffectStageAttackSlot[engine]]);
  const float from = run.returnLevel;
  run.returnLevel = next;
  return from;
}

void EffectDsp::MixReverbReturn(float from, float to) {
  const auto add = m_vector ? AddRampVector : AddRampPlain;
  add(m_mix + kRunDryLeft, m_mix + kRunReverb, 1.0f, from, to);
  add(m_mix + kRunDryRight, m_mix + kRunReverbRight, 1.0f, from, to);
}

void EffectDsp::MixChorusReturn(float from, float to) {
  const auto add = m_vector ? AddRampVector : AddRampPlain;
  const float* c = m_params.c;
  float* m = m_mix;
  add(m + kRunDryLeft, m + kRunChorusLeft, c[23], from, to);
  add(m + kRunDryRight, m + kRunChorusRight, c[14], from, to);
  // Both channels are summed into the single reverb input. The send shares the ramp of the dry
  // return, so muting the chorus also fades what it feeds to the reverb.
  if (m_flags & effectflag::kReverb) {
    add(m + kRunReverb, m + kRunChorusLeft, c[18], from, to);
    add(m + kRunReverb, m + kRunChorusRight, c[19], from, to);
  }
}

void EffectDsp::MixVariationReturn(float from, float to) {
  const auto add = m_vector ? AddRampVector : AddRampPlain;
  const float* c = m_params.c;
  float* m = m_mix;
  add(m + kRunDryLeft, m + kRunVariationLeft, c[24], from, to);
  add(m + kRunDryRight, m + kRunVariationRight, c[15], from, to);
  if (m_flags & effectflag::kReverb) {
    add(m + kRunReverb, m + kRunVariationLeft, c[20], from, to);
    add(m + kRunReverb, m + kRunVariationRight, c[21], from, to);
  }
  if (m_flags & effectflag::kChorus) {
    add(m + kRunChorusLeft, m + kRunVariationLeft, c[3], from, to);
    add(m + kRunChorusRight, m + kRunVariationRight, c[6], from, to);
  }
}

void EffectDsp::RunEngine(int engine) {
  EngineRun& run = m_engines[engine];
  if ((m_flags & kEngineFlag[engine]) == 0) return;
  const float* in[3][2] = {{m_mix + kRunReverb, nullptr},
                           {m_mix + kRunChorusLeft, m_mix + kRunChorusRight},
                           {m_mix + kRunVariationLeft, m_mix + kRunVariationRight}};
  const float* out[3][2] = {{m_mix + kRunReverb, m_mix + kRunReverbRight},
                            {in[1][0], in[1][1]},
                            {in[2][0], in[2][1]}};
  // The input is tested only while the engine is not sounding. After that its output decides, so a
  // tail goes on after the input has ended.
  if (!run.sounding) {
    const bool silent = in[engine][1] ? RunIsSilent(in[engine][0], in[engine][1])
                                      : RunIsSilent(in[engine][0]);
    if (!silent) {
      run.running = true;
      run.silentBlocks = 0;
    }
  }
  if (!run.running) return;
  const uint64_t t0 = ReadCycles();
  RunProcessor(engine);
  run.load.Add(static_cast<int32_t>((ReadCycles() - t0) / kBlockFrames));
  if (!RunIsSilent(out[engine][0], out[engine][1])) {
    run.sounding = true;
    run.silentBlocks = 0;
  } else if (run.silentBlocks >= kTailLimit[engine]) {
    // The stopping block is not mixed, and the return level holds until the engine runs again.
    // With a limit of 256, that many silent blocks are mixed and the next one stops the engine.
    run.running = run.sounding = false;
    return;
  } else {
    run.sounding = true;
    ++run.silentBlocks;
  }
  const float from = StepReturnLevel(engine);
  const float to = run.returnLevel;
  switch (engine) {
    case 0: MixReverbReturn(from, to); break;
    case 1: MixChorusReturn(from, to); break;
    default: MixVariationReturn(from, to); break;
  }
}

void EffectDsp::RunEffectStage() {
  const uint64_t t0 = ReadCycles();
  TrimEffectInputs();
  const bool wasRunning[3] = {m_engines[0].running, m_engines[1].running, m_engines[2].running};
  // Order matters: variation feeds chorus and reverb, and chorus feeds reverb, all within the same
  // block.
  RunEngine(2);
  RunEngine(1);
  RunEngine(0);
  for (int e = 0; e < 3; ++e) {
    // RunEngine has already recorded an engine that ran, even if it stopped in this block, so
    // zeros go only to engines idle before and after.
    if (!wasRunning[e] && !m_engines[e].running) m_engines[e].load.Add(0);
  }
  m_stageLoad.Add(static_cast<int32_t>((ReadCycles() - t0) / kBlockFrames));
}

void EffectDsp::RunProcessor(int engine) {
  switch (m_processor[engine]) {
    case EffectProcessor::ReverbNetwork: RunReverb(); break;
    case EffectProcessor::ReverbPassThrough: {
      float* send = m_mix + kRunReverb;
      float* right = m_mix + kRunReverbRight;
      // Gains read once, so that the compiler runs the loop four samples at a time.
      const float gainLeft = m_params.c[72];
      const float gainRight = m_params.c[84];
      for (int i = 0; i < kBlockFrames; ++i) {
        // The right output must be taken first, because the next line overwrites the shared input
        // with the left output.
        right[i] = send[i] * gainRight;
        send[i] *= gainLeft;
      }
      break;
    }
    case EffectProcessor::ChorusTwoVoice: RunChorus(false); break;
    case EffectProcessor::ChorusThreeVoice: RunChorus(true); break;
    case EffectProcessor::None:
    case EffectProcessor::Empty: break;
    default: RunVariation(); break;
  }
}

void EffectDsp::RunReverb() {
  float* run = m_mix + kRunReverb;
  const float* c = m_params.c;
  // States and coefficients in locals over the block: the run's stores could alias them.
  const float k[6] = {c[46], c[45], c[47], c[49], c[48], c[50]};
  FirstOrder first = m_reverbInput[0];
  FirstOrder second = m_reverbInput[1];
  for (int i = 0; i < kBlockFrames; ++i) {
    run[i] = second.Run(first.Run(run[i], k[0], k[1], k[2]), k[3], k[4], k[5]);
  }
  // Carries the filter history over; without it the next block would start from old state and
  // break the signal at the boundary.
  m_reverbInput[0] = first;
  m_reverbInput[1] = second;
  const auto network = m_vector ? RunReverbNetworkVector : RunReverbNetwork;
  network(kReverbEngineMap, m_params, m_line[0], m_reverbState, run, run, m_mix + kRunReverbRight);
}

void EffectDsp::RunChorus(bool three) {
  float* left = m_mix + kRunChorusLeft;
  float* right = m_mix + kRunChorusRight;
  const EffectParams& p = m_params;
  const float* c = p.c;
  const int32_t* d = p.d;
  static constexpr int kLeftSlots[6] = {74, 73, 75, 77, 76, 78};
  static constexpr int kRightSlots[6] = {61, 60, 62, 64, 63, 65};
  ConditionRuns(left, right, m_chorus.left, m_chorus.right, c, kLeftSlots, kRightSlots);
  const int32_t phaseOffset[3] = {0, p.ri[37], p.ri[52]};
  const int32_t depth[3] = {p.ri[26], p.ri[40], p.ri[55]};
  const int voices = three ? 3 : 2;
  ChorusState& s = m_chorus;
  const auto offsets = [&] {
    s.phase = (s.phase + p.ri[9]) & 0x7FFFFF;
    for (int v = 0; v < voices; ++v) {
      // The triangle peaks just below 2^22 and 2^22 units make one sample, so the depth is the
      // sweep in samples: halfway up, depth 100 gives an offset of 50. The product needs 64 bits
      // for depths above 512, and Triangle23 wraps a negative phase difference.
      const int64_t o = static_cast<int64_t>(Triangle23(s.phase - phaseOffset[v])) * depth[v];
      SplitOffset(o, s.whole[v], s.fraction[v]);
    }
  };
  const auto sample = [&](auto& m, auto xl, auto xr, auto& outL, auto& outR) {
    const auto t1 = Tap(m, d[9] + s.whole[0], s.fraction[0]);
    const auto t2 = Tap(m, d[14] + s.whole[1], s.fraction[1]);
    outL = c[96] * t1;
    outR = c[105] * t2;
    if (three) {
      // The third voice uses one sweep for both sides, which differ in base delay and gain; it
      // reads the line but writes nothing back.
      const auto t3 = Tap(m, d[19] + s.whole[2], s.fraction[2]);
      const auto t4 = Tap(m, d[25] + s.whole[2], s.fraction[2]);
      outL = c[97] * t3 + outL;
      outR = c[106] * t4 + outR;
    }
    // Each side stores its input plus its own tap as feedback, and the left side also takes a
    // share of the right input. The taps are read before either write.
    Put(m, d[27], c[79] * t1 + c[80] * xr + xl);
    Put(m, d[22], c[66] * t2 + xr);
  };
  RunQuadSteps(m_line[1], m_vector, left, right, offsets, sample);
}

}  // namespace synth
