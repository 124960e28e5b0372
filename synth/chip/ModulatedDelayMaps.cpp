/*
 * Converts the parameter chosen by an index into coefficient codes and delay registers of a
 * modulated delay. One conversion serves two effects, with a map naming the slots and registers
 * each of them uses. Other indexes change nothing.
 */
#include "synth/chip/ModulatedDelayMaps.h"

#include "synth/chip/EffectCodes.h"
#include "synth/chip/EffectConverterData.h"
#include "synth/chip/EffectParamConverter.h"

namespace synth {

// Slots and registers are numbered separately, so 9 can be both the LFO slot and a left delay
// register. The fourth depth slot is left out, becomes 0 and is skipped by the conversion.
const ModulatedDelayMap kChorusDelayMap = {
    9, {26, 40, 55}, {66, 79}, 27, 80, 22, 4096, {9, 10, 19, 20}, {14, 15, 25, 26}, 37};
const ModulatedDelayMap kVariationDelayMap = {
    119, {117, 133, 149, 165}, {171, 175}, 58, 170, 59, 16384, {40, 41, 51, 52}, {45, 46, 56, 57}, 121};

void EffectParamConverter::ConvertModulatedDelay(const ModulatedDelayMap& map, const uint16_t* v,
                                                 bool phase, int index) {
  switch (index) {
    case 0: SetCode(map.lfo, kLfoRateCodes[v[0] & 127]); break;
    case 1:
      // The phase types drive two voices at the depth P(v), the others all at P(2v).
      for (int k = 0; k < (phase ? 2 : 4); ++k) {
        if (map.depth[k] != 0) SetCode(map.depth[k], ModDepth(phase ? v[1] : 2 * v[1]));
      }
      break;
    case 2:
      for (int s : map.feedback) SetCode(s, phase ? LevelA(v[2]) : LevelB(v[2]));
      break;
    // The delays depend on both v[3] and v[14], so either index recomputes them all.
    case 3:
    case 14: {
      const int d = DelaySamples(kChorusDelayTenths[v[3] & 127]);
      const int base = m_delays[map.base];
      const bool stereo = v[14] == 1;
      SetCode(map.stereoSlot, stereo ? 0 : 512);
      // This comes before m_delays[map.right] is read, because the right delays count from that
      // register.
      SetDelay(map.right, stereo ? map.rightStereo : 0);
      const int right = m_delays[map.right];
      static constexpr int kSteps[4] = {1, 2, 65, 66};
      // The phase types use only the first two offsets of each side.
      for (int k = 0; k < (phase ? 2 : 4); ++k) {
        SetDelay(map.left[k], base + d + kSteps[k]);
        SetDelay(map.rightRegs[k], right + d + kSteps[k]);
      }
      break;
    }
    case 13: SetCode(map.phase, PhaseDifference(v[13])); break;
    default: break;
  }
}

}  // namespace synth
