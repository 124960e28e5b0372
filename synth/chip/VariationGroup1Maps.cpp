#include <algorithm>

#include "synth/chip/EffectCodes.h"
#include "synth/chip/EffectConverterData.h"
#include "synth/chip/EffectParamConverter.h"
#include "synth/chip/PhaseShifter.h"

// What the parameters of the variation group 1 (phase shifters) set in the register image.
namespace synth {

namespace {

// The sweep position s runs from the centre up by tri * depth; the all-pass sections' break
// frequency rises with s by an octave per unit up to a quarter of the rate at s = 8 (the
// coefficient 1 - 2^s / 256 reaches 0). Centre codes count s in 1/64 octave (value * 8 with
// the code / 512), depth codes the swing in 1/64 octave at the triangle's top (value * 2^-19
// times 2^22).
constexpr int kSweepTop = 8 * 64;

}  // namespace

void EffectParamConverter::ConvertGroup1(int index) {
  const uint16_t* v = m_params[kUnitVariation];
  const int n = m_variationNumber;
  switch (index) {
    case 0: SetCode(121, kLfoRateCodes[v[0] & 127]); break;
    case 1:
    case 2: {
      // Chosen: the centre spans 0 to 8 octaves over 0 to 127; the depth spans 0 to the room
      // left above the centre, so the sweep never leaves the chain's range.
      const int centre = v[2] * 512 / 127;
      const int depth = v[1] * (kSweepTop - centre) / 127;
      SetCode(130, centre);
      SetCode(157, centre);
      SetCode(131, depth);
      SetCode(158, depth);
      break;
    }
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
    case 10: {
      // Chosen: number 1 counts all-pass sections (6 to 10), number 2 counts stages of two
      // sections (3 to 5, so 6 to 10 sections as well). Sections 1 to 4 always run; slot
      // 123 + j switches section 5 + j on (512) or off (0).
      const int sections = std::clamp(n == 2 ? 2 * v[10] : v[10], 4, kPhaserSections);
      for (int j = 0; j < kPhaserSections - 4; ++j) SetCode(123 + j, 4 + j < sections ? 512 : 0);
      break;
    }
    case 12: SetCode(156, PhaseDifference(v[12])); break;
    default: break;
  }
}

}  // namespace synth
