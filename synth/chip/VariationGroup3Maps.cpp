#include <array>

#include "synth/chip/EffectCodes.h"
#include "synth/chip/EffectConverterData.h"
#include "synth/chip/EffectParamConverter.h"

// What the parameters of the variation group 3 (reverbs, swept filter, delay networks) set in
// the register image.
namespace synth {

namespace {

// Sweep centre codes by value (chosen): negative levels from -1/512 (value 0) to -448/512
// (value 127), evenly spaced, so that the sweep exponent v = tri x c134 - c135 starts at 0 or
// above (c135 = 8 x level is never positive) and the centre runs from about 30 Hz to 3.5 kHz
// at 44100 Hz; the depth code leaves v at most 8.
constexpr std::array<uint16_t, 128> BuildSweepCentres() {
  std::array<uint16_t, 128> codes{};
  for (int i = 0; i < 128; ++i) codes[i] = static_cast<uint16_t>(1023 - (i * 447 + 63) / 127);
  return codes;
}
constexpr std::array<uint16_t, 128> kSweepCentres = BuildSweepCentres();

// The delay network's diffusion sections (two inner, two output all-passes) in the order the
// all-pass codes fill them.
constexpr int kDiffusionSlots[4][4] = {
    {121, 120, 119, 118}, {125, 124, 123, 122}, {178, 177, 176, 175}, {164, 163, 162, 161}};

}  // namespace

void EffectParamConverter::ConvertGroup3(int index) {
  const uint16_t* v = m_params[kUnitVariation];
  const int n = m_variationNumber;
  if (n >= 1 && n <= 8) {
    ConvertVariationReverb(index);
    return;
  }
  if (n == 9) {
    switch (index) {
      case 0: SetCode(126, kLfoRateCodes[v[0] & 127]); break;
      case 1:
      case 2: {
        const int centre = kSweepCentres[v[2] & 127];
        SetCode(135, centre);
        SetCode(134, v[1] * ((centre - 512) & 0x3FF) / 127);
        break;
      }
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
      case 10: {
        // Diffusion 0 to 127 sets the sections' all-pass gain h = 360 x value / 127 (chosen:
        // up to the reverb's own all-pass gains), coded as the reverb's density codes.
        const int h = v[10] * 360 / 127;
        for (int k = 0; k < 4; ++k) {
          const int scale = k >= 2 ? 2 : 1;
          const int first = (-h) >> 2;
          const int codes[4] = {first * scale, (128 - first) * scale, 512 - h, h};
          for (int i = 0; i < 4; ++i) SetCode(kDiffusionSlots[k][i], codes[i]);
        }
        break;
      }
      default: break;
    }
  }
}

void EffectParamConverter::ConvertGroup3TypeLoad() {
  if (m_variationNumber < 10 || m_variationNumber > 12) return;
  const int mix = m_params[kUnitReturns][9] == 1 ? 362 : 181;
  SetCode(109, mix);
  SetCode(110, mix);
  // The range set leaves index 10 unused, so its diffusion is set here, from the stored value.
  ConvertGroup3(10);
}

}  // namespace synth
