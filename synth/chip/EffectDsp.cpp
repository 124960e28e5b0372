/*
 * Sets up and controls the three effect engines: it allocates their delay memories, picks the
 * processor each one runs and turns parameter codes into coefficients. A written code becomes a
 * float in m_params.value, from which the rebuild methods derive the float and integer records c
 * and ri. Because value keeps the unscaled number, a rate change can rebuild each slot without the
 * codes being sent again. The variation group decides how codes are converted and which slots and
 * delay registers are accepted, so it has to be set before they are written.
 */
#include "synth/chip/EffectDsp.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "synth/chip/EffectCodes.h"
#include "synth/chip/EffectSlotTables.h"

namespace synth {

namespace {

// Each size is a power of two, so Create can use size - 1 as the wrap mask; the spare floats lie
// outside that mask.
constexpr uint32_t kMemorySize[3] = {131072, 32768, 131072};
// The chorus and variation memories carry four spare floats after their end.
constexpr uint32_t kSpare[3] = {0, 4, 4};

// Per-sample smoothing factor of the return levels by sample rate.
float SmoothingPerSample(int rate) {
  // 44100 Hz and unlisted rates take the default, 1 - 1/64. A quarter of that rate takes 1 - 1/16,
  // which keeps the smoothing time in seconds about the same.
  switch (rate) {
    case 11025: return 0.9375f;
    case 22050: return 0.96875f;
    case 33075: return 0.98046875f;
    case 48000: return 0.986328125f;
    case 96000: return 0.994140625f;
    default: return 0.984375f;
  }
}

float ConvertCode(int code, uint8_t kind) {
  code &= 0x3FF;
  if (kind == kSlotExponent) return static_cast<float>(ExponentCodeValue(code));
  // Code 512 stays positive and gives +1.0, while 513 wraps to -511 and 1023 to -1, that is
  // -1/512.
  const int signedCode = code <= 512 ? code : code - 1024;
  const float v = static_cast<float>(signedCode) / 512.0f;
  return kind == kSlotSignedTimes4 ? v * 4.0f : v;
}

int32_t Truncate(double v) { return static_cast<int32_t>(v); }

bool IsOneOf(int v, std::initializer_list<int> list) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

bool EffectDsp::Create() {
  try {
    for (int e = 0; e < 3; ++e) m_memory[e].assign(kMemorySize[e] + kSpare[e], 0.0f);
  } catch (const std::bad_alloc&) {
    // Swapping with an empty vector releases the storage of the memories that did succeed; clear()
    // would keep their capacity.
    for (auto& m : m_memory) std::vector<float>().swap(m);
    return false;
  }
  for (int e = 0; e < 3; ++e) {
    // The line points straight into the vector's storage, so resizing m_memory later would leave
    // this pointer dangling.
    m_line[e].data = m_memory[e].data();
    m_line[e].mask = kMemorySize[e] - 1;
    m_line[e].w = 0;
  }
  return true;
}

void EffectDsp::Initialise(float* mix, bool vectorAllowed, EngineBuildType buildType) {
  m_mix = mix;
  m_vector = vectorAllowed;
  m_buildType = buildType;
  // Zeroed before SetSampleRate, whose rebuild then derives the slot records from zeros and not
  // from earlier values.
  m_params = EffectParams{};
  m_on[0] = m_on[1] = m_on[2] = true;
  m_gate = false;
  m_flags = 0;
  SetSampleRate(44100);
  SetReverbType(1);
  SetChorusType(0);
  SetVariationType(0, 0);
  ClearEngine(255);
}

void EffectDsp::SetSampleRate(int rate) {
  m_rate = rate;
  m_ratio = static_cast<float>(rate) / 44100.0f;
  m_inverse = 44100.0f / static_cast<float>(rate);
  m_depthUnit = 2048.0f * m_ratio;
  // Raising the per-sample factor to the 128th power gives the decay over one block: about 0.133
  // at 44100 Hz.
  m_blockDecay = std::pow(SmoothingPerSample(rate), 128.0f);
  // Only slot records are rebuilt. WriteDelay applies the rate while storing, so delays already in
  // m_params.d keep the scaling of the rate they were written at.
  for (int s = 0; s < 192; ++s) RebuildSlot(s);
}

void EffectDsp::SetReverbType(int type) {
  m_reverbType = type;
  SelectReverb();
}

void EffectDsp::SetChorusType(int type) {
  m_chorusType = type;
  SelectChorus();
}

// Leaves the engine's memory and the slot records as they are, unlike SetVariationOn, which also
// clears the engine.
void EffectDsp::SetVariationType(int group, int number) {
  m_variationGroup = group;
  m_variationNumber = number;
  SelectVariation();
}

void EffectDsp::SetReverbOn(bool on) {
  m_on[0] = on;
  SelectReverb();
  // Clearing on both switch directions keeps an old tail from sounding when the engine comes back.
  ClearEngine(0);
}

void EffectDsp::SetChorusOn(bool on) {
  m_on[1] = on;
  SelectChorus();
  ClearEngine(1);
}

void EffectDsp::SetVariationOn(bool on) {
  m_on[2] = on;
  SelectVariation();
  ClearEngine(2);
}

void EffectDsp::SetVariationGate(bool on) {
  if (m_buildType != EngineBuildType::Reduced) return;
  m_gate = on;
  SelectVariation();
}

void EffectDsp::SelectReverb() {
  const bool valid = m_reverbType >= 1 && m_reverbType <= 18;
  m_typeProcessor[0] = valid ? EffectProcessor::ReverbNetwork : EffectProcessor::None;
  // Switched off, the reverb gets its own pass-through, where the other two engines get Empty. The
  // flag below depends on the type alone and stays set.
  m_processor[0] = !valid ? EffectProcessor::None
                   : m_on[0] ? EffectProcessor::ReverbNetwork
                             : EffectProcessor::ReverbPassThrough;
  m_flags = valid ? (m_flags | effectflag::kReverb) : (m_flags & ~effectflag::kReverb);
}

void EffectDsp::SelectChorus() {
  const int t = m_chorusType;
  EffectProcessor p = EffectProcessor::None;
  // Types 0, 9, 10 and 11 match neither branch and leave the engine without a processor.
  if (IsOneOf(t, {4, 5, 6, 13})) {
    p = EffectProcessor::ChorusThreeVoice;
  } else if ((t >= 1 && t <= 3) || t == 7 || t == 8 || t == 12 || (t >= 14 && t <= 20)) {
    p = EffectProcessor::ChorusTwoVoice;
  }
  const bool valid = p != EffectProcessor::None;
  m_typeProcessor[1] = p;
  m_processor[1] = valid && !m_on[1] ? EffectProcessor::Empty : p;
  // The flag ignores the on switch; in the ReducedFirst build it stays clear although a processor
  // is still recorded.
  const bool on = valid && m_buildType != EngineBuildType::ReducedFirst;
  m_flags = on ? (m_flags | effectflag::kChorus) : (m_flags & ~effectflag::kChorus);
}

void EffectDsp::SelectVariation() {
  const int g = m_variationGroup;
  const int n = m_variationNumber;
  EffectProcessor p = EffectProcessor::None;
  if (g == 0) {
    if (n == 1) p = EffectProcessor::Empty;
    else if (IsOneOf(n, {2, 3, 4, 8, 9, 20, 22})) p = EffectProcessor::ModDelayTwo;
    else if (IsOneOf(n, {5, 6, 7, 21})) p = EffectProcessor::ModDelayThree;
    else if (n == 10) p = EffectProcessor::SmoothedModDelay;
    else if (n == 11) p = EffectProcessor::AmpModFour;
    else if (n == 12 || n == 13) p = EffectProcessor::AmpModTwo;
    else if (n >= 14 && n <= 17) p = EffectProcessor::MultiTapDelay;
    else if (n == 19) p = EffectProcessor::InputFilters;
  } else if (g == 1) {
    if (n == 1 || n == 2) p = EffectProcessor::PhaseShifter;
  } else if (g == 2) {
    if (n >= 1 && n <= 4) p = EffectProcessor::EarlyReflections;
    else if (n >= 5 && n <= 7) p = EffectProcessor::Distortion;
    else if (n == 8) p = EffectProcessor::FilterChain;
  } else if (g == 3) {
    if (n >= 1 && n <= 8) p = EffectProcessor::VariationReverb;
    else if (n == 9) p = EffectProcessor::SweptFilter;
    else if (n >= 10 && n <= 12) p = EffectProcessor::DelayNetwork;
  }
  const bool valid = p != EffectProcessor::None;
  m_typeProcessor[2] = p;
  m_processor[2] = valid && !m_on[2] ? EffectProcessor::Empty : p;
  bool on = valid && m_buildType != EngineBuildType::ReducedFirst;
  // In this build the gate overrides the choices above, the on switch included: gate on sets the
  // flag and selects Empty even for an invalid type, gate off clears the flag and records the
  // type's own processor.
  if (m_buildType == EngineBuildType::Reduced) {
    on = m_gate;
    m_processor[2] = m_gate ? EffectProcessor::Empty : p;
    m_flags = m_gate ? (m_flags | effectflag::kVariationGate)
                     : (m_flags & ~effectflag::kVariationGate);
  }
  m_flags = on ? (m_flags | effectflag::kVariation) : (m_flags & ~effectflag::kVariation);
}

void EffectDsp::WriteParameter(int slot, int code) {
  if (slot < 0 || slot >= 192) return;
  const uint8_t kind = kSlotKinds[m_variationGroup & 3][slot];
  if (kind == kSlotUnused) return;
  // In group 2 these slots return before the store, so they keep their previous values.
  if (m_variationGroup == 2 && IsOneOf(slot, {117, 174, 188, 189, 190})) return;
  // Stored before the rebuild, which reads the value back from m_params.
  m_params.value[slot] = ConvertCode(code, kind);
  RebuildSlot(slot);
}

// Slots 188 to 190 lie above the variation range but belong to the common rules; 191 goes back to
// the variation rules.
void EffectDsp::RebuildSlot(int slot) {
  if (slot >= 109 && slot < 188) {
    RebuildVariationSlot(slot);
  } else if (slot == 191) {
    RebuildVariationSlot(slot);
  } else {
    RebuildCommonSlot(slot);
  }
}

void EffectDsp::RebuildCommonSlot(int slot) {
  EffectParams& p = m_params;
  const float v = p.value[slot];
  p.c[slot] = v;
  switch (slot) {
    // Writing either factor refreshes the product. It is formed from value, not c, so repeated
    // rebuilds never multiply a factor in twice.
    case 1: case 13: p.c[1] = p.value[1] * p.value[13]; break;
    case 22: case 190: p.c[190] = p.value[190] * p.value[22]; break;
    // The inverse ratio makes the step smaller at higher rates: 0.5 gives 8388608 at 44100 Hz and
    // half that at 88200 Hz.
    case 9: p.ri[9] = Truncate(v * m_inverse * 16777216.0); break;
    case 26: case 40: case 55: p.ri[slot] = Truncate(v * m_depthUnit); break;
    case 37: case 52: p.ri[slot] = Truncate(v * 4194304.0); break;
    // The written value acts only as a switch here: nonzero gives the complement of the block
    // decay stored for slots 12, 88 and 189, about 0.867 against 0.133 at 44100 Hz.
    case 11: case 87: case 188: p.c[slot] = v != 0.0f ? 1.0f - m_blockDecay : 0.0f; break;
    case 12: case 88: case 189: p.c[slot] = m_blockDecay; break;
    default: break;
  }
}

void EffectDsp::RebuildVariationSlot(int slot) {
  EffectParams& p = m_params;
  const float* value = p.value;
  const float v = value[slot];
  p.c[slot] = v;
  const double lfoScale = m_inverse * 16777216.0;
  switch (m_variationGroup) {
    case 0:
      // Slot 109's record is a product of all three values, so a write to any of them recomputes
      // both integer records.
      if (slot == 119 || slot == 109 || slot == 112) {
        p.ri[119] = Truncate(value[119] * lfoScale);
        p.ri[109] = Truncate(static_cast<double>(value[109]) * value[112] * value[119] * lfoScale);
      } else if (IsOneOf(slot, {110, 116, 121, 132, 136, 141})) {
        p.ri[slot] = Truncate(v * 4194304.0);
      } else if (IsOneOf(slot, {117, 133, 149, 118, 134, 150, 165})) {
        p.ri[slot] = Truncate(v * m_depthUnit);
      } else if (IsOneOf(slot, {113, 123, 138, 143})) {
        // Clamped partner of the next branch: a value of 0.125 in both slots gives 0.5 and 0.5 at
        // 44100 Hz, but 0 and 1 at 22050 Hz. The limits matter once 4 * v * m_inverse passes 1.
        p.c[slot] = std::max(0.0f, 1.0f - 4.0f * v * m_inverse);
      } else if (IsOneOf(slot, {114, 124, 139, 144})) {
        p.c[slot] = std::min(1.0f, 4.0f * v * m_inverse);
      }
      break;
    case 1:
      if (slot == 121) p.ri[121] = Truncate(v * m_inverse * 4194304.0);
      else if (slot == 156) p.ri[156] = Truncate(v * 4194304.0);
      else if (slot == 130 || slot == 157) p.c[slot] = v * 8.0f;
      else if (slot == 131 || slot == 158) p.c[slot] = std::ldexp(v, -19);
      break;
    case 2:
      if (IsOneOf(slot, {118, 122, 125, 128})) {
        p.c[slot] = v;
        // Overwrites slot 118's own value with the product of the four, whichever was written; the
        // other three keep their plain values.
        p.c[118] = value[118] * value[122] * value[125] * value[128];
      }
      break;
    default:
      if (slot == 126) {
        p.ri[126] = Truncate(v * lfoScale);
      } else if (slot == 134) {
        p.c[134] = std::ldexp(v, -19);
      } else if (slot == 135) {
        p.c[135] = v * 8.0f;
      }
      break;
  }
  // In group 3 this record comes from the rate, not from a code, and replaces whatever was copied
  // into c[191] above.
  if (m_variationGroup == 3) p.c[191] = m_inverse / 256.0f;
}

void EffectDsp::WriteDelay(int reg, int value) {
  if (reg < 0 || reg >= 64 || kDelayValid[m_variationGroup & 3][reg] == 0) return;
  int64_t scaled = value;
  // The 64-bit product is needed: 30000 * 96000 already exceeds int32_t. The division truncates,
  // so 1000 at 96000 Hz becomes 2176. Rates up to 44100 Hz store the value unscaled.
  if (m_rate > 44100) scaled = scaled * m_rate / 44100;
  m_params.d[reg] = static_cast<int32_t>(scaled);
}

// The return level and load figure are left alone; ClearEngine resets the levels separately.
void EffectDsp::ClearMemory(int engine) {
  std::fill(m_memory[engine].begin(), m_memory[engine].end(), 0.0f);
  m_line[engine].w = 0;
  EngineRun& run = m_engines[engine];
  run.running = run.sounding = false;
  run.silentBlocks = 0;
  switch (engine) {
    case 0:
      m_reverbState = ReverbState{};
      m_reverbInput[0] = m_reverbInput[1] = FirstOrder{};
      break;
    case 1: m_chorus = ChorusState{}; break;
    default: m_variation = VariationState{}; break;
  }
}

void EffectDsp::ClearEngine(int engine) {
  if (engine >= 0 && engine <= 2) {
    ClearMemory(engine);
    return;
  }
  // 15 clears the engines but keeps the return levels, 3 does the reverse, 255 does both, and
  // other numbers outside 0 to 2 do nothing.
  if (engine == 15 || engine == 255) {
    for (int e = 0; e < 3; ++e) ClearMemory(e);
  }
  if (engine == 3 || engine == 255) {
    for (EngineRun& run : m_engines) run.returnLevel = 0.0f;
  }
}

}  // namespace synth
