#include <algorithm>
#include <array>

#include "synth/chip/EffectCodes.h"
#include "synth/chip/EffectParamConverter.h"

// What the parameters of the variation group 2 (early reflections, distortion, filter chain) set in the register image.
namespace synth {

void EffectParamConverter::ConvertGroup2(int index) {
  const uint16_t* v = m_params[kUnitVariation];
  const int n = m_variationNumber;
  if (n <= 4) {
    if (index == 4) SetCode(134, LevelA(v[4]));
    if (index == 5) DesignVariationSection(1, 5, -1, {112, 111, 113});
    if (index == 6) DesignVariationSection(0, 6, -1, {115, 114, 116});
    return;
  }
  if (n == 5 || n == 6) {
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
      case 1: case 2: DesignVariationSection(2, 1, 2, {171, 170, 172}); break;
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
  }
}

}  // namespace synth
