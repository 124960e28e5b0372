/*
 * Recomputes the codes of the effect returns after one parameter changes. The index picks a group
 * of parameters, and the codes of the whole group are redone from m_params, because pan and level
 * enter the same products. Pan reads kPanCurve at two mirrored points, one per side. The reverb
 * conversions also call ConvertReturns(0), since the split of the reverb return depends on the
 * density.
 */
#include <algorithm>

#include "synth/chip/EffectConverterData.h"
#include "synth/chip/EffectDsp.h"
#include "synth/chip/EffectParamConverter.h"

// What the return parameters set in the register image.
namespace synth {

void EffectParamConverter::ConvertReturns(int index) {
  const uint16_t* v = m_params[kUnitReturns];
  const bool connected = v[9] == 1;
  switch (index) {
    case 0:
    case 1: {
      // Clamping at 128 keeps both curve indices, pan and 128 - pan, within 0 to 128.
      const int pan = std::min<int>(v[0], 128);
      const int left = kPanCurve[128 - pan] * v[1] / 127;
      const int right = kPanCurve[pan] * v[1] / 127;
      // Without density the direct term carries half; with it three quarters (chosen).
      const bool dense = m_params[kUnitReverb][11] != 0;
      const int directL = dense ? left * 3 / 4 : left / 2;
      const int directR = dense ? right * 3 / 4 : right / 2;
      SetCode(72, directL);
      // Taking the remainder loses nothing to rounding: a dense left of 101 splits into 75 and 26.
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
      // The divisor 179.61 is about 127 times the square root of 2, some 3 dB less: 127 * 127
      // gives 127 when connected and 89 otherwise.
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
