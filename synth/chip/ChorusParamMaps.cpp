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
  if (index >= 5 && index <= 8) {
    // Low EQ (indexes 5, 6) into the first input sections of both channels, high EQ (7, 8)
    // into the second ones.
    static constexpr int kSections[2][2][3] = {{{77, 76, 78}, {64, 63, 65}},
                                               {{74, 73, 75}, {61, 60, 62}}};
    const bool low = index <= 6;
    for (const auto& slots : kSections[low]) {
      Design(1, low ? 18 : 3, v[low ? 5 : 7], v[low ? 6 : 8], 10, slots);
    }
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
