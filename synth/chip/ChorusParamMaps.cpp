#include <algorithm>

#include "synth/chip/EffectCodes.h"
#include "synth/chip/EffectConverterData.h"
#include "synth/chip/EffectParamConverter.h"
#include "synth/chip/ModulatedDelayMaps.h"

// What the chorus parameters set in the register image.
namespace synth {

void EffectParamConverter::ConvertChorus(int index) {
  const uint16_t* v = m_params[kUnitChorus];
  const int type = std::clamp(m_types[kUnitChorus], 0, 20);
  const bool phase = type == 7 || type == 8 || type == 14 || type == 20;
  ConvertModulatedDelay(kChorusDelayMap, v, phase, index);
  switch (index) {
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
