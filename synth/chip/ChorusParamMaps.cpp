#include <algorithm>

#include "synth/chip/EffectCodes.h"
#include "synth/chip/EffectConverterData.h"
#include "synth/chip/EffectParamConverter.h"

// What the chorus parameters set in the register image.
namespace synth {

void EffectParamConverter::ConvertChorus(int index) {
  const uint16_t* v = m_params[kUnitChorus];
  const int type = std::clamp(m_types[kUnitChorus], 0, 20);
  const bool phase = type == 7 || type == 8 || type == 14 || type == 20;
  switch (index) {
    case 0: SetCode(9, kLfoRateCodes[v[0] & 127]); break;
    case 1:
      if (phase) {
        for (int s : {26, 40}) SetCode(s, ModDepth(v[1]));
      } else {
        for (int s : {26, 40, 55}) SetCode(s, ModDepth(2 * v[1]));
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
    case 13: SetCode(37, PhaseDifference(v[13])); break;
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

}  // namespace synth
