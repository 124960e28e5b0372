/*
 * Turns one changed variation parameter into the coefficient codes and delay registers that depend
 * on it. ConvertVariation branches on effect group and number, and the helpers recompute from the
 * values in m_params, so the new value must be stored there before the call. The mix levels depend
 * on several parameters at once, so the branches that handle one of these call VariationDryWet
 * again.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "synth/chip/EffectCodes.h"
#include "synth/chip/EffectConverterData.h"
#include "synth/chip/EffectParamConverter.h"
#include "synth/chip/ModulatedDelayMaps.h"

// What the variation parameters of group 0 set in the register image, and the dry/wet rule of every group.
namespace synth {

namespace {

// 0.7 as a fraction of 512 (the quarter-sine pan curve's middle).
constexpr int kSevenTenths = 362;

}  // namespace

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
    ConvertModulatedDelay(kVariationDelayMap, v, phase, index);
    switch (index) {
      case 3:
      // Parameter 14 is the stereo switch that VariationDryWet reads, so the levels must follow
      // it.
      case 14: VariationDryWet(); break;
      case 5:
      case 6: DesignInputEq(true, connected || v[14] == 1 ? 19 : 2, 5, 6); break;
      case 7:
      case 8: DesignInputEq(false, 3, 7, 8); break;
      default: break;
    }
    return;
  }
  if (group == 0 && n >= 10 && n <= 13) {
    if (index >= 5 && index <= 8) {
      // Frequency and gain shape one section together, so a change of either redesigns it: index 6
      // passes low, kind 2 and parameters 5 and 6.
      DesignInputEq(index <= 6, index <= 6 ? 2 : 3, index <= 6 ? 5 : 7, index <= 6 ? 6 : 8);
    } else {
      ConvertSmoothedModulation(index);
    }
    return;
  }
  if (group == 0 && n >= 14 && n <= 19) {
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
  // A negative gainIndex marks a section without a gain parameter; Design then gets 64.
  Design(1, kind, v[frequencyIndex], gainIndex < 0 ? 64 : v[gainIndex], 10, slots.data());
}

void EffectParamConverter::DesignInputEq(bool low, int kind, int frequencyIndex, int gainIndex) {
  const uint16_t* v = m_params[kUnitVariation];
  // The first input sections carry the low EQ, the second ones the high EQ.
  const int left[2][3] = {{168, 167, 169}, {127, 126, 128}};
  const int right[2][3] = {{156, 155, 157}, {153, 152, 154}};
  // low picks the row: false is row 0, the high EQ, and true is row 1, the low EQ.
  Design(1, kind, v[frequencyIndex], v[gainIndex], 10, left[low]);
  Design(1, kind, v[frequencyIndex], v[gainIndex], 10, right[low]);
}

void EffectParamConverter::ConvertGroup0Delays(int index) {
  const uint16_t* v = m_params[kUnitVariation];
  const int n = m_variationNumber;
  // Register 58 is where RunMultiTap writes its first sum; the taps are set as positions counted
  // from it.
  const int base = m_delays[58];
  const auto low = [this](int f, int g) { DesignInputEq(true, 2, f, g); };
  const auto high = [this](int f, int g) { DesignInputEq(false, 3, f, g); };
  // High damping: the current and previous tap weights of a damped line (none off 44100 Hz).
  const auto damping = [this](int value, int current, int previous) {
    // Both weights add up to 512: value 5 gives a = 13/18, so 370 and 142, and value 10 gives 512
    // and 0. Above 10 the previous weight turns negative.
    const double a = m_rate == 44100 ? (value + 8) / 18.0 : 1.0;
    const auto round = [](double x) { return static_cast<int>(x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5)); };
    SetCode(current, round(512 * a));
    SetCode(previous, round(512 * (1 - a)));
  };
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
    // Number 16 with index 2 sets register 45; an entry of -1 moves no tap.
    SetDelay(kTapRegs[kind][index], base + DelaySamples(v[index]));
  }
  if (index == 12 || index == 13) low(12, 13);
  if (index == 14 || index == 15) high(14, 15);
  // The output level of the later taps (number 14 index 5, number 16 index 7).
  if ((n == 14 && index == 5) || (n == 16 && index == 7)) VariationDryWet();
  // Slots 171 and 172 return the taps at 40 and 45 to the first write point, 174 and 175 to the
  // second. Number 15 gives both taps one level, while number 16 sets a level for each.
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
  // A connected unit counts as 127 whatever parameter 9 holds. Otherwise the cap at 128 keeps the
  // index 128 - i from going negative.
  const int i = connected ? 127 : std::min<int>(m_params[kUnitVariation][9], 128);
  const int scale = kVariationLevelScale[group & 3][std::clamp(n, 0, 22)];
  int dry = kPanCurve[128 - i];
  // The scale counts in 64ths: 64 keeps the curve value, 32 halves it.
  int wet = scale * kPanCurve[i] >> 6;
  auto set = [this](std::initializer_list<int> slots, int code) {
    for (int s : slots) SetCode(s, code);
  };
  switch (group) {
    case 0: {
      const uint16_t* v = m_params[kUnitVariation];
      // For numbers 14 to 17 parameter 14 is a high EQ value instead, and their branch does not
      // use this flag.
      const bool stereo = v[14] == 1;
      // Parameter 9 has no effect on these: a scale of 64 gives 512, or 362 in the reduced case.
      if (n == 12 || n == 13) {
        // No dry path; the wet level by the type scale of 512, or of 362 (0.7) for a mono
        // input without the connection.
        set({180, 185}, scale * (stereo || connected ? 512 : kSevenTenths) >> 6);
        break;
      }
      if (n >= 14 && n <= 17) {
        set({178, 184}, dry);
        set({181, 185}, wet);
        // The later tap's level applies on top of wet: 512 at level 64 gives 258.
        const int level = n == 14 ? v[5] : n == 16 ? v[7] : 127;
        set({182, 187}, wet * level / 127);
        break;
      }
      // The modulated delays: 0.7 of the dry value with a stereo input, 0.7 of the wet value
      // with a mono input and no connection.
      if (stereo) dry = dry * kSevenTenths >> 9;
      // 512 becomes 362. A mono input with the connection passes neither test and keeps both
      // levels.
      if (!stereo && !connected) wet = wet * kSevenTenths >> 9;
      set({178, 184}, dry);
      if (n == 10 || n == 11) {
        set({180, 181, 185, 186}, wet);
        if (n == 11) set({182, 187}, wet);
      } else {
        set({180, 185}, wet);
        // Slots 181 and 187 weigh the third voice of RunModDelay.
        if ((n >= 5 && n <= 7) || n == 20 || n == 21) set({181, 187}, wet);
      }
      break;
    }
    // The phase shifter's own dry and wet slots per side; its cross slots 164 and 167 are not set
    // here.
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
      // Only the last branch uses the scaled wet level; the other two read their curve directly.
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
