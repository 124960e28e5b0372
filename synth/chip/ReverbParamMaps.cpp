/*
 * Converts one changed reverb parameter at a time into gain codes and delays. ConvertReverb sends
 * the indices that the room types treat differently to the room methods; its other indices, and
 * the variation reverb, go through ConvertReverbOn, where a ReverbTarget says which unit to read
 * and which slots and registers to write. Line and all-pass delays are offsets from write
 * registers already in m_delays, so those must be set first.
 */
#include <algorithm>

#include "synth/chip/EffectCodes.h"
#include "synth/chip/EffectConverterData.h"
#include "synth/chip/EffectParamConverter.h"
#include "synth/chip/ReverbTarget.h"

// What the reverb parameters set in the register image, for the reverb engine and, through the
// same conversions on its own slots and registers, for the variation reverb.
namespace synth {

// The slots and registers follow the two network maps (kReverbEngineMap, kVariationReverbMap)
// field by field.
const ReverbTarget kReverbEngineTarget = {
    kUnitReverb,
    {31, 33, 34, 35}, {12, 28, 30, 32}, {{0, 4}, {1, 5}, {2, 6}, {3, 7}},
    {91, 94, 100, 103}, {{90, 89}, {93, 92}, {99, 98}, {102, 101}},
    {{16, 11}, {21, 13}, {24, 18}, {29, 23}},
    {{44, 43, 42, 41}, {59, 58, 57, 56}, {72, 71, 70, 69}, {84, 83, 82, 81}},
    17, 63, 8,
    {46, 45, 47}, {49, 48, 50},
    {27, 32}, {{28, 29, 30, 31}, {33, 34, 35, 36}},
    51, true};

const ReverbTarget kVariationReverbTarget = {
    kUnitVariation,
    {56, 58, 61, 62}, {52, 53, 57, 59}, {{43, 47}, {44, 48}, {45, 49}, {46, 50}},
    {167, 170, 181, 184}, {{166, 165}, {169, 168}, {180, 179}, {183, 182}},
    {{40, 37}, {41, 38}, {60, 55}, {54, 51}},
    {{121, 120, 119, 118}, {125, 124, 123, 122}, {178, 177, 176, 175}, {164, 163, 162, 161}},
    39, 42, 36,
    {112, 111, 113}, {115, 114, 116},
    {147, 160}, {{143, 144, 145, 146}, {156, 157, 158, 159}},
    117, false};

namespace {

bool IsRoomType(int type) { return type == 9 || type == 10 || type == 12; }

}  // namespace

void EffectParamConverter::ConvertReverb(int index) {
  const int type = m_types[kUnitReverb];
  if (type == 11) return;  // runs on its stored image: no parameter converts
  if (IsRoomType(type)) {
    switch (index) {
      case 0: RoomDecay(); return;
      // RoomLengths takes the place of ReverbDiffusion; the rest matches case 1 of
      // ConvertReverbOn.
      case 1: RoomLengths(); ReverbDensity(kReverbEngineTarget); ConvertReturns(0); return;
      // A dimension sets both a line's length and its shift along the decay table, so both are
      // redone.
      case 5: case 6: case 7: case 8: RoomLengths(); RoomDecay(); return;
      default: break;
    }
  }
  ConvertReverbOn(kReverbEngineTarget, index);
}

void EffectParamConverter::ConvertVariationReverb(int index) {
  ConvertReverbOn(kVariationReverbTarget, index);
}

int EffectParamConverter::ReverbTypeOf(const ReverbTarget& target) const {
  // Variation reverb number n converts as reverb type n: their images match number for
  // number (chosen for the per-type tables the variation has none of).
  return std::clamp(target.unit == kUnitReverb ? m_types[kUnitReverb] : m_variationNumber, 0, 18);
}

void EffectParamConverter::ConvertReverbOn(const ReverbTarget& t, int index) {
  const uint16_t* v = m_params[t.unit];
  switch (index) {
    case 0: ReverbTime(t); break;
    case 1:
      ReverbDiffusion(t);
      ReverbDensity(t);
      // Has to follow ReverbDensity, which fills slots 72, 71, 84 and 83 of the reverb engine with
      // all-pass codes; ConvertReturns(0) then replaces them with the split of the return.
      if (t.returnGains) ConvertReturns(0);
      break;
    case 2:
    case 10:
      // The two delays are chained, so either index redoes both, the early tap first: from a feed
      // register at 1000, delays of 200 and 300 samples give 1200 and 1500.
      SetDelay(t.earlyReg, m_delays[t.feedReg] + DelaySamples(kInitialDelayTenths[std::min<int>(v[2], 63)]));
      SetDelay(t.inReg, m_delays[t.earlyReg] + DelaySamples(kInitialDelayTenths[std::min<int>(v[10], 63)]));
      break;
    case 3: Design(1, 1, v[3], 64, 10, t.highPass); break;
    case 4: Design(1, 0, v[4], 64, 10, t.lowPass); break;
    case 11:
      ReverbDensity(t);
      if (t.returnGains) ConvertReturns(0);
      break;
    case 12: {
      const int balance = std::min<int>(v[12], 128);
      const int early = kBalanceCurve[128 - balance] * kReverbBalanceByte[ReverbTypeOf(t)] >> 8;
      for (int side = 0; side < 2; ++side) {
        SetCode(t.earlySlots[side], early);
        for (int s : t.lateSlots[side]) SetCode(s, kBalanceCurve[balance]);
      }
      break;
    }
    case 14: SetCode(t.feedSlot, LevelA(v[14])); break;
    default: break;
  }
}

void EffectParamConverter::ReverbTime(const ReverbTarget& t) {
  const int line = kReverbLineIndex[ReverbTypeOf(t)] == 1 ? 1 : 0;
  const int base = kTimeIndex[std::min<int>(m_params[t.unit][0], 69)];
  for (int k = 0; k < 4; ++k) {
    // Each index names a pair of gains, so the cap of 203 makes 406 and 407 the last elements
    // read.
    const int at = std::min(base + kTimeLineOffsets[line][k], 203);
    SetCode(t.lineQ[k], kGainPairs[2 * at + 1]);
    SetCode(t.lineP[k][0], kGainPairs[2 * at]);
    SetCode(t.lineP[k][1], kGainPairs[2 * at]);
  }
}

void EffectParamConverter::ReverbDiffusion(const ReverbTarget& t) {
  const int line = kReverbLineIndex[ReverbTypeOf(t)] & 3;
  const int diffusion = kDiffusionBytes[std::min<int>(m_params[t.unit][1], 10)];
  for (int k = 0; k < 4; ++k) {
    int s = diffusion * kLineFactors[k];
    // The spread shrinks with the rate: a product of 1280 gives 10 samples by default, 7 at 33075,
    // 5 at 22050 and 2 at 11025.
    s = m_rate == 22050 ? s >> 8 : m_rate == 11025 ? s >> 9 : m_rate == 33075 ? (s * 3) >> 9 : s >> 7;
    const int write = m_delays[t.lineWrite[k]];
    const int first = write + FineDelaySamples(kLineTimes[line][k][0]);
    SetDelay(t.lineRead[k], write + FineDelaySamples(kLineTimes[line][k][1]));
    // Even lines spread their second tap and odd lines their first. The network sums the first
    // taps on the left and the second taps on the right, so the spread alternates between the
    // sides.
    if (k % 2 == 0) {
      SetDelay(t.lineTaps[k][0], first);
      SetDelay(t.lineTaps[k][1], first + s);
    } else {
      SetDelay(t.lineTaps[k][0], first + s);
      SetDelay(t.lineTaps[k][1], first);
    }
  }
}

void EffectParamConverter::ReverbDensity(const ReverbTarget& t) {
  const int line = kReverbLineIndex[ReverbTypeOf(t)];
  const int density = std::min<int>(m_params[t.unit][11], 3);
  for (int k = 0; k < 4; ++k) {
    // With diffusion 0 the last section takes the delay, but not the gain, of row 2, so a change
    // of index 1 has to rerun this method too.
    const int row = k == 3 && m_params[t.unit][1] == 0 ? 2 : k;
    const int delay = std::max(1, FineDelaySamples(kAllPassRows[line][row][0]));
    SetDelay(t.allPassRegs[k][1], m_delays[t.allPassRegs[k][0]] + delay);
    // Density 0 activates no section, 1 the last two, 2 the last three and 3 all four.
    static constexpr int kFirstActive[4] = {4, 2, 1, 0};
    const bool active = k >= kFirstActive[density];
    const int h = kAllPassRows[line][k][1];
    int codes[4] = {128, 0, 0, 0};
    if (active) {
      // The first two codes add up to 128 and the last two to 512 whatever h is: 256 gives -64,
      // 192, 256 and 256.
      codes[0] = (-h) >> 2;
      codes[1] = 128 - codes[0];
      codes[2] = 512 - h;
      codes[3] = h;
    }
    if (k >= 2) {
      codes[0] *= 2;
      codes[1] *= 2;
    }
    for (int i = 0; i < 4; ++i) SetCode(t.allPassSlots[k][i], codes[i]);
  }
}

}  // namespace synth
