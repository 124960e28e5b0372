#include <algorithm>
#include <array>
#include <cmath>

#include "synth/EffectConverterData.h"
#include "synth/EffectDsp.h"
#include "synth/EffectParamConverter.h"

// The parameter maps: what each parameter index of each unit sets in the register image.
namespace synth {

namespace {

int LevelA(int v) { return ((v * 125 - 8000) >> 4) & 0x3FF; }
int LevelB(int v) { return ((v * 94 - 6016) >> 4) & 0x3FF; }
int Phase(int v) { return ((64 - v) * 512 / 60) & 0x3FF; }
int Depth(int v) { return v * 128 / 127; }

constexpr int kLineWrite[4] = {31, 33, 34, 35};
constexpr int kLineRead[4] = {12, 28, 30, 32};
constexpr int kLineTaps[4][2] = {{0, 4}, {1, 5}, {2, 6}, {3, 7}};
constexpr int kLineQ[4] = {91, 94, 100, 103};
constexpr int kLineP[4][2] = {{90, 89}, {93, 92}, {99, 98}, {102, 101}};
constexpr int kAllPassRegs[4][2] = {{16, 11}, {21, 13}, {24, 18}, {29, 23}};
constexpr int kAllPassSlots[4][4] = {{44, 43, 42, 41}, {59, 58, 57, 56}, {72, 71, 70, 69}, {84, 83, 82, 81}};

}  // namespace

void EffectParamConverter::ConvertReverb(int index) {
  const uint16_t* v = m_params[kUnitReverb];
  const int type = std::clamp(m_types[kUnitReverb], 0, 18);
  switch (index) {
    case 0: ReverbTime(); break;
    case 1: ReverbDiffusion(); ReverbDensity(); ConvertReturns(0); break;
    case 2:
    case 10:
      SetDelay(63, m_delays[17] + DelaySamples(kInitialDelayTenths[std::min<int>(v[2], 63)]));
      SetDelay(8, m_delays[63] + DelaySamples(kInitialDelayTenths[std::min<int>(v[10], 63)]));
      break;
    case 3: { const int s[3] = {46, 45, 47}; Design(1, 1, v[3], 64, 10, s); break; }
    case 4: { const int s[3] = {49, 48, 50}; Design(1, 0, v[4], 64, 10, s); break; }
    case 11: ReverbDensity(); ConvertReturns(0); break;
    case 12: {
      const int early = kBalanceCurve[128 - std::min<int>(v[12], 128)] * kReverbBalanceByte[type] >> 8;
      SetCode(27, early);
      SetCode(32, early);
      for (int s : {28, 29, 30, 31, 33, 34, 35, 36}) SetCode(s, kBalanceCurve[std::min<int>(v[12], 128)]);
      break;
    }
    case 14: SetCode(51, LevelA(v[14])); break;
    default: break;  // the room dimensions keep their image values
  }
}

void EffectParamConverter::ReverbTime() {
  const int type = std::clamp(m_types[kUnitReverb], 0, 18);
  const int line = kReverbLineIndex[type] == 1 ? 1 : 0;
  const int base = kTimeIndex[std::min<int>(m_params[kUnitReverb][0], 69)];
  for (int k = 0; k < 4; ++k) {
    const int at = std::min(base + kTimeLineOffsets[line][k], 203);
    SetCode(kLineQ[k], kGainPairs[2 * at + 1]);
    SetCode(kLineP[k][0], kGainPairs[2 * at]);
    SetCode(kLineP[k][1], kGainPairs[2 * at]);
  }
}

void EffectParamConverter::ReverbDiffusion() {
  const int type = std::clamp(m_types[kUnitReverb], 0, 18);
  const int line = kReverbLineIndex[type] & 3;
  const int diffusion = kDiffusionBytes[std::min<int>(m_params[kUnitReverb][1], 10)];
  for (int k = 0; k < 4; ++k) {
    int s = diffusion * kLineFactors[k];
    s = m_rate == 22050 ? s >> 8 : m_rate == 11025 ? s >> 9 : m_rate == 33075 ? (s * 3) >> 9 : s >> 7;
    const int write = m_delays[kLineWrite[k]];
    const int first = write + FineDelaySamples(kLineTimes[line][k][0]);
    SetDelay(kLineRead[k], write + FineDelaySamples(kLineTimes[line][k][1]));
    if (k % 2 == 0) {
      SetDelay(kLineTaps[k][0], first);
      SetDelay(kLineTaps[k][1], first + s);
    } else {
      SetDelay(kLineTaps[k][0], first + s);
      SetDelay(kLineTaps[k][1], first);
    }
  }
}

void EffectParamConverter::ReverbDensity() {
  const int type = std::clamp(m_types[kUnitReverb], 0, 18);
  const int line = kReverbLineIndex[type];
  const int density = std::min<int>(m_params[kUnitReverb][11], 3);
  for (int k = 0; k < 4; ++k) {
    const int row = k == 3 && m_params[kUnitReverb][1] == 0 ? 2 : k;
    const int delay = std::max(1, FineDelaySamples(kAllPassRows[line][row][0]));
    SetDelay(kAllPassRegs[k][1], m_delays[kAllPassRegs[k][0]] + delay);
    static constexpr int kFirstActive[4] = {4, 2, 1, 0};
    const bool active = k >= kFirstActive[density];
    const int h = kAllPassRows[line][k][1];
    int codes[4] = {128, 0, 0, 0};
    if (active) {
      codes[0] = (-h) >> 2;
      codes[1] = 128 - codes[0];
      codes[2] = 512 - h;
      codes[3] = h;
    }
    if (k >= 2) {
      codes[0] *= 2;
      codes[1] *= 2;
    }
    for (int i = 0; i < 4; ++i) SetCode(kAllPassSlots[k][i], codes[i]);
  }
}

void EffectParamConverter::ConvertChorus(int index) {
  const uint16_t* v = m_params[kUnitChorus];
  const int type = std::clamp(m_types[kUnitChorus], 0, 20);
  const bool phase = type == 7 || type == 8 || type == 14 || type == 20;
  switch (index) {
    case 0: SetCode(9, kLfoRateCodes[v[0] & 127]); break;
    case 1:
      if (phase) {
        for (int s : {26, 40}) SetCode(s, Depth(v[1]));
      } else {
        for (int s : {26, 40, 55}) SetCode(s, Depth(2 * v[1]));
      }
      break;
    case 2:
      SetCode(66, phase ? LevelA(v[2]) : LevelB(v[2]));
      SetCode(79, phase ? LevelA(v[2]) : LevelB(v[2]));
      break;
    case 3:
    case 14: {
      const int d = DelaySamples(kChorusDelayTenths[v[3] & 127]);
      const int base = m_delays[27];
      const bool stereo = !phase && v[14] == 1;
      SetCode(80, stereo ? 0 : 512);
      SetDelay(22, stereo ? 4096 : 0);
      const int right = m_delays[22];
      SetDelay(9, base + d + 1);
      SetDelay(10, base + d + 2);
      SetDelay(14, right + d + 1);
      SetDelay(15, right + d + 2);
      if (!phase) {
        SetDelay(19, base + d + 65);
        SetDelay(20, base + d + 66);
        SetDelay(25, right + d + 65);
        SetDelay(26, right + d + 66);
      }
      break;
    }
    case 5:
    case 6: {
      const int l[3] = {74, 73, 75}, r[3] = {61, 60, 62};
      Design(1, 18, v[5], v[6], 10, l);
      Design(1, 18, v[5], v[6], 10, r);
      break;
    }
    case 7:
    case 8: {
      const int l[3] = {77, 76, 78}, r[3] = {64, 63, 65};
      Design(1, 3, v[7], v[8], 10, l);
      Design(1, 3, v[7], v[8], 10, r);
      break;
    }
    case 13: SetCode(37, Phase(v[13])); break;
    default: break;
  }
  const int scale = kChorusLevelScale[type] * 512 >> 6;
  SetCode(96, scale);
  SetCode(105, scale);
  if (!phase && type >= 4 && type <= 14) {
    SetCode(97, scale);
    SetCode(106, scale);
  }
}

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
          for (int s : {117, 133}) SetCode(s, Depth(v[1]));
        } else {
          for (int s : {117, 133, 149, 165}) SetCode(s, Depth(2 * v[1]));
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
      case 13: SetCode(121, Phase(v[13])); break;
      default: break;
    }
    return;
  }
  if (group == 0 && n >= 10 && n <= 19) {
    ConvertGroup0Delays(index);
    return;
  }
  ConvertVariationOther(index);
}

void EffectParamConverter::ConvertVariationOther(int index) {
  const uint16_t* v = m_params[kUnitVariation];
  const int group = m_types[kUnitVariation];
  const int n = m_variationNumber;
  const auto design = [this, v](int kind, int f, int g, const int (&slots)[3]) {
    Design(1, kind, v[f], g < 0 ? 64 : v[g], 10, slots);
  };
  // A 0..127 value as a 0..1 code.
  const auto unit = [](int value) { return value * 512 / 127; };
  if (group == 1) {
    switch (index) {
      case 0: SetCode(121, kLfoRateCodes[v[0] & 127]); break;
      case 1: SetCode(131, unit(v[1])); SetCode(158, unit(v[1])); break;
      case 2: SetCode(130, unit(v[2])); SetCode(157, unit(v[2])); break;
      case 3:
        SetCode(n == 1 ? 135 : 134, LevelA(v[3]));
        SetCode(n == 1 ? 160 : 161, LevelA(v[3]));
        break;
      case 5: case 6:
        design(2, 5, 6, {110, 109, 111});
        design(2, 5, 6, {116, 115, 117});
        break;
      case 7: case 8:
        design(3, 7, 8, {113, 112, 114});
        design(3, 7, 8, {119, 118, 120});
        break;
      case 12: SetCode(156, Phase(v[12])); break;
      default: break;
    }
    return;
  }
  if (group == 2 && n <= 4) {
    if (index == 4) SetCode(134, LevelA(v[4]));
    if (index == 5) design(1, 5, -1, {112, 111, 113});
    if (index == 6) design(0, 6, -1, {115, 114, 116});
    return;
  }
  if (group == 2 && (n == 5 || n == 6)) {
    switch (index) {
      case 0:
      case 4: {
        const int e = v[0] * 499 / 127 + 13;
        SetCode(118, e);
        SetCode(122, e);
        // The output level table is linear in the value (chosen).
        const double makeup = (v[0] > 10 ? 169.0 / 2704.0 : 169.0 / (e * e)) * v[4] / 127.0;
        SetCode(161, std::max(v[4] != 0 ? 1 : 0, static_cast<int>(makeup * 512)));
        break;
      }
      case 1: case 2: design(2, 1, 2, {171, 170, 172}); break;
      case 3: Design(1, 0, v[3], 67, 10, std::array<int, 3>{163, 162, 164}.data()); break;
      case 6: case 7: case 8: {
        const int slots[5] = {169, 168, 167, 166, 165};
        Design(2, 10, v[6], v[7], v[8], slots);
        break;
      }
      case 10: {
        const int edge = std::min<int>(v[10], 127) * 2;
        for (int slot : {135, 138, 141, 144}) SetCode(slot, 255 - edge);
        SetCode(131, 512);
        SetCode(145, 0);
        for (int slot = 146; slot <= 150; ++slot) SetCode(slot, 102);
        const double x = (255 - edge) / 128.0;
        SetCode(125, static_cast<int>(512 / ((x * x * x * x + x * x * x + x * x + x + 1) / 5)));
        SetCode(128, 512);
        break;
      }
      default: break;
    }
    return;
  }
  if (group == 3 && n == 9) {
    switch (index) {
      case 0: SetCode(126, kLfoRateCodes[v[0] & 127]); break;
      case 3: {
        const int code = v[3] <= 10 ? 513 : (-5120 / v[3]) & 0x3FF;
        SetCode(137, code);
        SetCode(150, code);
        break;
      }
      case 5: case 6:
        design(2, 5, 6, {112, 111, 113});
        design(2, 5, 6, {129, 128, 130});
        break;
      case 7: case 8:
        design(3, 7, 8, {115, 114, 116});
        design(3, 7, 8, {132, 131, 133});
        break;
      default: break;
    }
    return;
  }
  if (group == 3 && n >= 10) {
    switch (index) {
      case 0: {
        // The delay table spans 0 to 635 ms in 5 ms steps (chosen).
        const int d = m_delays[62] + DelaySamples(v[0] * 50);
        for (int reg : {47, 43, 52}) SetDelay(reg, d);
        break;
      }
      case 1: SetCode(165, ((v[1] * 125 - 8000) >> 5) & 0x3FF); SetCode(166, ((v[1] * 125 - 8000) >> 5) & 0x3FF); break;
      case 2: design(1, 2, -1, {112, 111, 113}); break;
      case 3: design(0, 3, -1, {115, 114, 116}); break;
      default: break;
    }
  }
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
    if (n == 13 && index == 13) SetCode(121, Phase(v[13]));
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

void EffectParamConverter::ConvertReturns(int index) {
  const uint16_t* v = m_params[kUnitReturns];
  const bool connected = v[9] == 1;
  switch (index) {
    case 0:
    case 1: {
      const int pan = std::min<int>(v[0], 128);
      const int left = kPanCurve[128 - pan] * v[1] / 127;
      const int right = kPanCurve[pan] * v[1] / 127;
      // Without density the direct term carries half; with it three quarters (chosen).
      const bool dense = m_params[kUnitReverb][11] != 0;
      const int directL = dense ? left * 3 / 4 : left / 2;
      const int directR = dense ? right * 3 / 4 : right / 2;
      SetCode(72, directL);
      SetCode(71, left - directL);
      SetCode(84, directR);
      SetCode(83, right - directR);
      break;
    }
    case 2:
    case 3:
    case 4: {
      const int pan = std::min<int>(v[2], 128);
      SetCode(23, v[3] * kPanCurve[128 - pan] / 127);
      SetCode(14, v[3] * kPanCurve[pan] / 127);
      SetCode(18, (v[4] * kPanCurve[128 - pan] / 127) >> 2);
      SetCode(19, (v[4] * kPanCurve[pan] / 127) >> 2);
      break;
    }
    case 5:
    case 6:
    case 7:
    case 8: {
      const int pan = std::min<int>(v[5], 128);
      auto level = [connected](int value, int curve) {
        return connected ? value * curve / 127 : static_cast<int>(value * curve / 179.61);
      };
      SetCode(24, level(v[6], kPanCurve[128 - pan]));
      SetCode(15, level(v[6], kPanCurve[pan]));
      SetCode(20, level(v[7], kPanCurve[128 - pan]) >> 2);
      SetCode(21, level(v[7], kPanCurve[pan]) >> 2);
      SetCode(3, level(v[8], kPanCurve[128 - pan]) >> 1);
      SetCode(6, level(v[8], kPanCurve[pan]) >> 1);
      break;
    }
    case 9:
      m_dsp.SetVariationGate(v[9] != 1);
      SetCode(4, v[9] == 1 ? 662 : 896);
      SetCode(7, v[9] == 1 ? 662 : 896);
      VariationDryWet();
      break;
    default: break;
  }
}

}  // namespace synth
