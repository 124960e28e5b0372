#include <algorithm>
#include <array>
#include <cmath>

#include "synth/chip/EffectCodes.h"
#include "synth/chip/EffectConverterData.h"
#include "synth/chip/EffectParamConverter.h"

// What the variation parameters of group 0 set in the register image, and the dry/wet rule of every group.
namespace synth {

void EffectParamConverter::ConvertVariation(int index) {
  const uint16_t* v = m_params[kUnitVariation];
  const int group = m_types[kUnitVariation];
  const int n = m_variationNumber;
  const bool connected = m_params[kUnitReturns][9] == 1;
  if (index == 9) {
    VariationDryWet();
    return;
  }
  if (group == 0 && ((n >= 2 && n <= 9) || (n >= 20 && n <= 22))) {
    const bool phase = n == 8 || n == 9 || n == 22;
    switch (index) {
      case 0: SetCode(119, kLfoRateCodes[v[0] & 127]); break;
      case 1:
        if (phase) {
          for (int s : {117, 133}) SetCode(s, ModDepth(v[1]));
        } else {
          for (int s : {117, 133, 149, 165}) SetCode(s, ModDepth(2 * v[1]));
        }
        break;
      case 2:
        SetCode(171, phase ? LevelA(v[2]) : LevelB(v[2]));
        SetCode(175, phase ? LevelA(v[2]) : LevelB(v[2]));
        break;
      case 3:
      case 14: {
        const int d = DelaySamples(kChorusDelayTenths[v[3] & 127]);
        const int base = m_delays[58];
        const bool stereo = !phase && v[14] == 1;
        SetCode(170, stereo ? 0 : 512);
        SetDelay(59, stereo ? 16384 : 0);
        const int right = m_delays[59];
        SetDelay(40, base + d + 1);
        SetDelay(41, base + d + 2);
        SetDelay(45, right + d + 1);
        SetDelay(46, right + d + 2);
        if (!phase) {
          SetDelay(51, base + d + 65);
          SetDelay(52, base + d + 66);
          SetDelay(56, right + d + 65);
          SetDelay(57, right + d + 66);
        }
        VariationDryWet();
        break;
      }
      case 5:
      case 6: {
        const int kind = connected || v[14] == 1 ? 19 : 2;
        const int l[3] = {127, 126, 128}, r[3] = {153, 152, 154};
        Design(1, kind, v[5], v[6], 10, l);
        Design(1, kind, v[5], v[6], 10, r);
        break;
      }
      case 7:
      case 8: {
        const int l[3] = {168, 167, 169}, r[3] = {156, 155, 157};
        Design(1, 3, v[7], v[8], 10, l);
        Design(1, 3, v[7], v[8], 10, r);
        break;
      }
      case 13: SetCode(121, PhaseDifference(v[13])); break;
      default: break;
    }
    return;
  }
  if (group == 0 && n >= 10 && n <= 19) {
    ConvertGroup0Delays(index);
    return;
  }
  switch (group) {
    case 1: ConvertGroup1(index); break;
    case 2: ConvertGroup2(index); break;
    case 3: ConvertGroup3(index); break;
    default: break;
  }
}

void EffectParamConverter::DesignVariationSection(int kind, int frequencyIndex, int gainIndex,
                                                  const std::array<int, 3>& slots) {
  const uint16_t* v = m_params[kUnitVariation];
  Design(1, kind, v[frequencyIndex], gainIndex < 0 ? 64 : v[gainIndex], 10, slots.data());
}

void EffectParamConverter::ConvertGroup0Delays(int index) {
  const uint16_t* v = m_params[kUnitVariation];
  const int n = m_variationNumber;
  const int base = m_delays[58];
  const auto low = [this, v](int f, int g) {
    const int l[3] = {127, 126, 128}, r[3] = {153, 152, 154};
    Design(1, 2, v[f], v[g], 10, l);
    Design(1, 2, v[f], v[g], 10, r);
  };
  const auto high = [this, v](int f, int g) {
    const int l[3] = {168, 167, 169}, r[3] = {156, 155, 157};
    Design(1, 3, v[f], v[g], 10, l);
    Design(1, 3, v[f], v[g], 10, r);
  };
  // High damping: the current and previous tap weights of a damped line (none off 44100 Hz).
  const auto damping = [this](int value, int current, int previous) {
    const double a = m_rate == 44100 ? (value + 8) / 18.0 : 1.0;
    const auto round = [](double x) { return static_cast<int>(x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5)); };
    SetCode(current, round(512 * a));
    SetCode(previous, round(512 * (1 - a)));
  };
  if (n >= 10 && n <= 13) {
    if (index == 0) SetCode(119, kLfoRateCodes[v[0] & 127]);
    if (index == 5 || index == 6) low(5, 6);
    if (index == 7 || index == 8) high(7, 8);
    if (n == 13 && index == 13) SetCode(121, PhaseDifference(v[13]));
    return;
  }
  if (n == 19) {
    if (index <= 1) low(0, 1);
    if (index == 2 || index == 3) high(2, 3);
    return;
  }
  // Multi-tap delays: which parameter index sets which tap register.
  static constexpr int kTapRegs[4][7] = {{51, 45, 56, 40, -1, -1, -1},
                                         {51, 56, 40, 45, -1, -1, -1},
                                         {40, -1, 45, -1, -1, 51, 56},
                                         {45, 40, -1, -1, -1, -1, -1}};
  const int kind = n - 14;
  if (index < 7 && kTapRegs[kind][index] >= 0) {
    SetDelay(kTapRegs[kind][index], base + DelaySamples(v[index]));
  }
  if (index == 12 || index == 13) low(12, 13);
  if (index == 14 || index == 15) high(14, 15);
  switch (n) {
    case 14:
      if (index == 4) SetCode(171, LevelA(v[4]));
      if (index == 6) damping(v[6], 159, 158);
      break;
    case 15:
      if (index == 4) { SetCode(171, LevelA(v[4])); SetCode(172, LevelA(v[4])); }
      if (index == 5) { damping(v[5], 159, 158); damping(v[5], 161, 160); }
      break;
    case 16:
      if (index == 1) SetCode(171, LevelA(v[1]));
      if (index == 3) SetCode(175, LevelA(v[3]));
      if (index == 4) { damping(v[4], 159, 158); damping(v[4], 161, 160); }
      break;
    default:
      if (index == 2) for (int slot : {171, 175, 172, 174}) SetCode(slot, LevelA(v[2]));
      if (index == 4) { damping(v[4], 159, 158); damping(v[4], 161, 160); }
      break;
  }
}

void EffectParamConverter::VariationDryWet() {
  const int group = m_types[kUnitVariation];
  const int n = m_variationNumber;
  const bool connected = m_params[kUnitReturns][9] == 1;
  const int i = connected ? 127 : std::min<int>(m_params[kUnitVariation][9], 128);
  const int scale = kVariationLevelScale[group & 3][std::clamp(n, 0, 22)];
  const int dry = kPanCurve[128 - i];
  const int wet = scale * kPanCurve[i] >> 6;
  auto set = [this](std::initializer_list<int> slots, int code) {
    for (int s : slots) SetCode(s, code);
  };
  switch (group) {
    case 0:
      set({178, 184}, dry);
      if (n >= 14 && n <= 17) {
        set({181, 185, 182, 187}, wet);
      } else if (n == 10 || n == 11) {
        set({180, 181, 185, 186}, wet);
      } else {
        set({180, 185}, wet);
        if ((n >= 5 && n <= 7) || n == 20 || n == 21) set({181, 187}, wet);
      }
      break;
    case 1: set({162, 165}, dry); set({163, 166}, wet); break;
    case 2:
      if (n <= 4) {
        set({173, 177}, kBalanceCurve[128 - i]);
        set({175, 178}, kBalanceCurve[i]);
      } else {
        set({173, 177}, dry);
        set({176, 179}, connected ? wet : wet / 2);
      }
      break;
    default:
      if (n == 9) {
        set({185, 171}, dry);
        set({186, 173}, kPanCurve[i]);
      } else if (n >= 10) {
        set({185, 172}, kBalanceCurve[128 - i]);
        set({187, 174}, kBalanceCurve[i]);
      } else {
        set({185, 172}, dry);
        set({187, 174}, wet);
      }
      break;
  }
}

}  // namespace synth
