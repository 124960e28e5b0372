/*
 * Turns parameter writes into register writes, with m_codes and m_delays as an image of the effect
 * section's registers. A single parameter is range-checked, stored and handed to Convert, and
 * SetCode and SetDelay forward only what differs from the image. A type or rate change instead
 * refills the image from stored tables, converts the parameters in a batch that touches the image
 * alone, and sends the unit's registers in one pass. LoadImage changes the image without telling
 * the effect section, so ConvertAll has to follow it.
 */
#include "synth/chip/EffectParamConverter.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "synth/chip/EffectConverterData.h"
#include "synth/chip/EffectDsp.h"
#include "synth/chip/FilterDesigner.h"

namespace synth {

namespace {

// Return-level smoothing slots of units 0 to 2. EffectStage.cpp holds the same numbers in its own
// tables, so the two must change together.
constexpr int kAttackSlot[3] = {11, 87, 188};
constexpr int kDecaySlot[3] = {12, 88, 189};

}  // namespace

EffectParamConverter::EffectParamConverter(EffectDsp& dsp) : m_dsp(dsp) {}

// Works in fixed point and truncates: 18063 / 4096 is about 4.41 samples per unit of t, so t = 100
// gives 440 at 44100 Hz. Lower rates shift further, and 33075 Hz triples the factor for its
// three-quarter ratio.
int EffectParamConverter::DelaySamples(int t) const {
  switch (m_rate) {
    case 11025: return (t * 18063) >> 14;
    case 22050: return (t * 18063) >> 13;
    case 33075: return (t * 54189) >> 14;
    default: return (t * 18063) >> 12;
  }
}

int EffectParamConverter::FineDelaySamples(int t) const {
  switch (m_rate) {
    case 11025: return (t * 28901) >> 18;
    case 22050: return (t * 28901) >> 17;
    // The tripled factor overflows 32 bits from t = 24769 on, hence the 64-bit product.
    case 33075: return static_cast<int>((static_cast<int64_t>(t) * 86703) >> 18);
    default: return (t * 28901) >> 16;
  }
}

void EffectParamConverter::Initialise() {
  // The rate goes first because it fills the prewarped table that Design reads.
  SetConverterRate(44100);
  for (int unit : {kUnitReturns, kUnitReverb, kUnitChorus, kUnitVariation}) {
    if (unit == kUnitVariation) m_dsp.SetVariationType(m_types[2], m_variationNumber);
    LoadImage(unit);
    LoadDefaults(unit);
    ConvertAll(unit);
  }
  MuteEffectReturn(255, false);
}

void EffectParamConverter::SetConverterRate(int rate) {
  m_rate = rate;
  // The caps stay below half the sample rate, for example 5000 against 5512.5 Hz, where the
  // tangent would run off to infinity.
  const double cap = rate == 11025 ? 5000.0 : rate == 22050 ? 11000.0 : rate == 33075 ? 16000.0 : 1e9;
  for (int i = 0; i < 62; ++i) {
    const double f = std::min<double>(kFilterFrequencies[i], cap);
    m_prewarped[i] = static_cast<float>(std::tan(M_PI * f / rate));
  }
  m_dsp.SetSampleRate(rate);
  for (int unit : {kUnitReverb, kUnitChorus, kUnitVariation}) {
    m_dsp.ClearEngine(unit);
    // Without LoadDefaults, the stored parameter values survive a rate change and are converted
    // again over a fresh image.
    LoadImage(unit);
    ConvertAll(unit);
  }
}

void EffectParamConverter::SetEffectType(int unit, int type, int number) {
  switch (unit) {
    case kUnitReverb: m_dsp.SetReverbType(type); break;
    case kUnitChorus: m_dsp.SetChorusType(type); break;
    case kUnitVariation: m_dsp.SetVariationType(type, number); m_variationNumber = number; break;
    default: break;
  }
  m_types[unit & 3] = type;
  if (unit <= kUnitVariation) m_dsp.ClearEngine(unit);
  LoadImage(unit);
  LoadDefaults(unit);
  // Has to sit between the two calls: LoadDefaults would overwrite the 127, and ConvertAll turns
  // the stored values into codes.
  if (unit == kUnitVariation && m_params[kUnitReturns][9] == 1) m_params[kUnitVariation][9] = 127;
  ConvertAll(unit);
}

RangeSet EffectRangeSet(int unit, int t, int n) {
  switch (unit) {
    case kUnitReverb:
      if (t >= 9 && t <= 12) return kSetReverbRoom;
      return t >= 1 && t <= 18 ? kSetReverb : kSetNone;
    case kUnitChorus:
      if (t == 7 || t == 8 || t == 14) return kSetChorusPhase;
      if ((t >= 1 && t <= 6) || t == 12 || t == 13 || (t >= 15 && t <= 20)) return kSetChorus;
      return kSetNone;
    case kUnitVariation: {
      switch (t) {
        case 0:
          if ((n >= 2 && n <= 7) || n == 20 || n == 21) return kSetModDelay;
          if (n == 8 || n == 9 || n == 22) return kSetModDelayPhase;
          if (n == 10) return kSetSmoothed;
          if (n == 11) return kSetAmpModFour;
          if (n == 12) return kSetAmpModTwo;
          if (n == 13) return kSetAmpModMode;
          if (n >= 14 && n <= 17) return static_cast<RangeSet>(kSetMultiTap14 + (n - 14));
          if (n == 19) return kSetInputFilters;
          return kSetNone;
        case 1: return n == 1 ? kSetPhaser1 : n == 2 ? kSetPhaser2 : kSetNone;
        case 2:
          if (n == 1 || n == 2) return kSetReflections;
          if (n == 3 || n == 4) return kSetReflectionsStereo;
          if (n == 5 || n == 6) return kSetDistortion;
          if (n == 7) return kSetAmplifier;
          return n == 8 ? kSetFilterChain : kSetNone;
        case 3:
          if (n >= 1 && n <= 8) return kSetVariationReverb;
          if (n == 9) return kSetSweptFilter;
          return n >= 10 && n <= 12 ? kSetDelayNetwork : kSetNone;
        default: return kSetNone;
      }
    }
    case kUnitReturns: return kSetReturns;
    default: return kSetNone;
  }
}

int EffectParamConverter::RangeSetOf(int unit) const {
  return EffectRangeSet(unit, m_types[unit], unit == kUnitVariation ? m_variationNumber : 0);
}

bool EffectParamConverter::CheckEffectParameter(int unit, int index, int value) const {
  if (index < 0 || index >= 16 || unit < 0 || unit > 3) return false;
  const ParameterRange r = kRangeSets[RangeSetOf(unit)][index];
  // A range of 0 to 0 marks an index the type does not use, so even the value 0 is refused.
  if (r.minimum == 0 && r.maximum == 0) return false;
  return value >= r.minimum && value <= r.maximum;
}

bool EffectParamConverter::SetEffectParameter(int unit, int index, int value) {
  if (!CheckEffectParameter(unit, index, value)) return false;
  m_params[unit][index] = static_cast<uint16_t>(value);
  Convert(unit, index);
  return true;
}

void EffectParamConverter::MuteEffectReturn(int engine, bool mute) {
  for (int e = 0; e < 3; ++e) {
    if (engine != 255 && engine != e) continue;
    m_muted[e] = mute;
    // The level follows level * decay + attack, in units of 1/512, and settles at attack / (512 -
    // decay). An attack of 512 - decay thus leads to 1, while 0 lets the return fade out rather
    // than cut off.
    SetCode(kAttackSlot[e], mute ? 0 : 512 - m_codes[kDecaySlot[e]]);
  }
}

void EffectParamConverter::ClearEffects() { m_dsp.ClearEngine(255); }

void EffectParamConverter::SetCode(int slot, int code) {
  // Codes are ten bits wide, so a negative value wraps to two's complement: -1 becomes 1023.
  code &= 0x3FF;
  if (m_codes[slot] == code) return;
  m_codes[slot] = static_cast<uint16_t>(code);
  // In a batch the write is left to PushUnit. A slot that PushUnit does not send for the unit
  // would then change in the image alone.
  if (!m_batch) m_dsp.WriteParameter(slot, code);
}

void EffectParamConverter::SetDelay(int reg, int value) {
  if (m_delays[reg] == value) return;
  m_delays[reg] = value;
  if (!m_batch) m_dsp.WriteDelay(reg, value);
}

void EffectParamConverter::LoadImage(int unit) {
  std::span<const uint8_t> codes, delays;
  const uint16_t* image = nullptr;
  const int t = m_types[unit];
  switch (unit) {
    case kUnitReverb:
      codes = kReverbCodeSlots;
      delays = kReverbDelayRegs;
      image = kReverbImages[kReverbImageOfType[std::clamp(t, 0, 18)]];
      break;
    case kUnitChorus:
      codes = kChorusCodeSlots;
      delays = kChorusDelayRegs;
      image = kChorusImages[kChorusImageOfType[std::clamp(t, 0, 20)]];
      break;
    case kUnitVariation: {
      codes = kVariationCodeSlots;
      delays = kVariationDelayRegs;
      const int n = std::clamp(m_variationNumber, 0, 22);
      const int g = t & 3;
      const int i = kVariationImageOfNumber[g][n];
      image = g == 0 ? kVariationGroup0Images[i] : g == 1 ? kVariationGroup1Images[std::min(i, 2)]
              : g == 2 ? kVariationGroup2Images[std::min(i, 3)] : kVariationGroup3Images[std::min(i, 4)];
      break;
    }
    default:
      codes = kReturnsCodeSlots;
      image = kReturnsImage;
      break;
  }
  for (size_t i = 0; i < codes.size(); ++i) m_codes[codes[i]] = image[i];
  // A stored image holds the codes first and the delays straight after, both in the order of the
  // slot and register lists.
  for (size_t i = 0; i < delays.size(); ++i) m_delays[delays[i]] = image[codes.size() + i];
  if (unit == kUnitReturns) {
    // The level steps once per block, so a lower rate needs bigger steps for a similar fade time:
    // 512 - 504 = 8 at 44100 Hz becomes 512 - 480 = 32 at 11025 Hz, a quarter of the rate.
    const int decay = m_rate == 11025 ? 480 : m_rate == 22050 ? 496 : m_rate == 33075 ? 502
                      : m_rate == 48000 ? 505 : m_rate == 96000 ? 509 : 504;
    for (int e = 0; e < 3; ++e) {
      m_codes[kDecaySlot[e]] = static_cast<uint16_t>(decay);
      m_codes[kAttackSlot[e]] = static_cast<uint16_t>(m_muted[e] ? 0 : 512 - decay);
    }
  }
}

void EffectParamConverter::LoadDefaults(int unit) {
  const int set = RangeSetOf(unit);
  for (int i = 0; i < 16; ++i) m_params[unit][i] = kRangeDefaults[set][i];
}

void EffectParamConverter::ConvertAll(int unit) {
  m_batch = true;
  // These run before the parameters, so where both set a slot the parameter's code wins.
  if (unit == kUnitVariation) {
    // Settings that some variation groups derive on type load rather than from a parameter.
    if (m_types[kUnitVariation] == 2) ConvertGroup2TypeLoad();
    if (m_types[kUnitVariation] == 3) ConvertGroup3TypeLoad();
  }
  const int set = RangeSetOf(unit);
  for (int i = 0; i < 16; ++i) {
    const ParameterRange r = kRangeSets[set][i];
    if (r.minimum != 0 || r.maximum != 0) Convert(unit, i);
  }
  m_batch = false;
  PushUnit(unit);
}

void EffectParamConverter::PushUnit(int unit) {
  std::span<const uint8_t> codes, delays;
  switch (unit) {
    case kUnitReverb: codes = kReverbCodeSlots; delays = kReverbDelayRegs; break;
    case kUnitChorus: codes = kChorusCodeSlots; delays = kChorusDelayRegs; break;
    case kUnitVariation: codes = kVariationCodeSlots; delays = kVariationDelayRegs; break;
    default: codes = kReturnsCodeSlots; break;
  }
  // Sends every listed slot, changed or not, because LoadImage has already overwritten the old
  // codes that a comparison would need.
  for (uint8_t s : codes) m_dsp.WriteParameter(s, m_codes[s]);
  for (uint8_t r : delays) m_dsp.WriteDelay(r, m_delays[r]);
  if (unit == kUnitReturns) {
    for (int e = 0; e < 3; ++e) m_dsp.WriteParameter(kAttackSlot[e], m_codes[kAttackSlot[e]]);
    m_dsp.WriteParameter(11, m_codes[11]);
  }
}

void EffectParamConverter::Design(int order, int kind, int frequencyIndex, int gainIndex,
                                  int resonance, const int* slots) {
  const FilterCodes f = DesignFilter(order, kind, m_prewarped[std::clamp(frequencyIndex, 0, 61)],
                                     gainIndex, resonance);
  // The slot array needs at least f.count entries, in the order in which DesignFilter returns its
  // codes.
  for (int i = 0; i < f.count; ++i) SetCode(slots[i], f.code[i]);
}

void EffectParamConverter::Convert(int unit, int index) {
  switch (unit) {
    case kUnitReverb: ConvertReverb(index); break;
    case kUnitChorus: ConvertChorus(index); break;
    case kUnitVariation: ConvertVariation(index); break;
    default: ConvertReturns(index); break;
  }
}

}  // namespace synth
