#include "synth/chip/EffectConverterData.h"
#include "synth/chip/EffectParamConverter.h"

// What the parameters of the variation group 3 (reverbs, swept filter, delay networks) set in the register image.
namespace synth {

void EffectParamConverter::ConvertGroup3(int index) {
  const uint16_t* v = m_params[kUnitVariation];
  const int n = m_variationNumber;
  if (n == 9) {
    switch (index) {
      case 0: SetCode(126, kLfoRateCodes[v[0] & 127]); break;
      case 3: {
        const int code = v[3] <= 10 ? 513 : (-5120 / v[3]) & 0x3FF;
        SetCode(137, code);
        SetCode(150, code);
        break;
      }
      case 5: case 6:
        DesignVariationSection(2, 5, 6, {112, 111, 113});
        DesignVariationSection(2, 5, 6, {129, 128, 130});
        break;
      case 7: case 8:
        DesignVariationSection(3, 7, 8, {115, 114, 116});
        DesignVariationSection(3, 7, 8, {132, 131, 133});
        break;
      default: break;
    }
    return;
  }
  if (n >= 10) {
    switch (index) {
      case 0: {
        // The delay table spans 0 to 635 ms in 5 ms steps (chosen).
        const int d = m_delays[62] + DelaySamples(v[0] * 50);
        for (int reg : {47, 43, 52}) SetDelay(reg, d);
        break;
      }
      case 1: SetCode(165, ((v[1] * 125 - 8000) >> 5) & 0x3FF); SetCode(166, ((v[1] * 125 - 8000) >> 5) & 0x3FF); break;
      case 2: DesignVariationSection(1, 2, -1, {112, 111, 113}); break;
      case 3: DesignVariationSection(0, 3, -1, {115, 114, 116}); break;
      default: break;
    }
  }
}

}  // namespace synth
