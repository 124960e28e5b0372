#include "synth/chip/EffectCodes.h"
#include "synth/chip/EffectConverterData.h"
#include "synth/chip/EffectParamConverter.h"

// What the parameters of the variation group 1 (phase shifters) set in the register image.
namespace synth {

void EffectParamConverter::ConvertGroup1(int index) {
  const uint16_t* v = m_params[kUnitVariation];
  const int n = m_variationNumber;
  // A 0..127 value as a 0..1 code.
  const auto unit = [](int value) { return value * 512 / 127; };
  switch (index) {
    case 0: SetCode(121, kLfoRateCodes[v[0] & 127]); break;
    case 1: SetCode(131, unit(v[1])); SetCode(158, unit(v[1])); break;
    case 2: SetCode(130, unit(v[2])); SetCode(157, unit(v[2])); break;
    case 3:
      SetCode(n == 1 ? 135 : 134, LevelA(v[3]));
      SetCode(n == 1 ? 160 : 161, LevelA(v[3]));
      break;
    case 5: case 6:
      DesignVariationSection(2, 5, 6, {110, 109, 111});
      DesignVariationSection(2, 5, 6, {116, 115, 117});
      break;
    case 7: case 8:
      DesignVariationSection(3, 7, 8, {113, 112, 114});
      DesignVariationSection(3, 7, 8, {119, 118, 120});
      break;
    case 12: SetCode(156, PhaseDifference(v[12])); break;
    default: break;
  }
}

}  // namespace synth
