#include <algorithm>

#include "synth/chip/EffectCodes.h"
#include "synth/chip/EffectConverterData.h"
#include "synth/chip/EffectParamConverter.h"

// What the reverb parameters set in the register image.
namespace synth {

namespace {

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

}  // namespace synth
