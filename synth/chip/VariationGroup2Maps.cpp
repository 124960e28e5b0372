#include <algorithm>

#include "synth/chip/EffectParamConverter.h"
#include "synth/chip/VariationGroup2Data.h"

// What the parameters of the variation group 2 (early reflections, distortion, amplifier,
// filter chain) set in the register image, and what a group 2 type sets when it is loaded.
namespace synth {

namespace {

constexpr int kInputHighPass[3] = {112, 111, 113};
constexpr int kInputLowPass[3] = {115, 114, 116};
constexpr int kOutputLowPass[3] = {163, 162, 164};
constexpr int kOutputShelf[3] = {171, 170, 172};
constexpr int kSecondOrder[5] = {169, 168, 167, 166, 165};
constexpr int kPlusSixDb = 70;

}  // namespace

void EffectParamConverter::ConvertGroup2TypeLoad() {
  const bool connected = m_params[kUnitReturns][9] == 1;
  SetCode(109, connected ? 512 : 256);
  SetCode(110, connected ? 512 : 256);
  const int n = m_variationNumber;
  if (n == 5 || n == 6) {
    // Input band: 20 Hz to 10 kHz (number 5) or 50 Hz to 3.2 kHz (number 6), both at +6 dB.
    Design(1, 1, n == 5 ? 0 : 8, kPlusSixDb, 10, kInputHighPass);
    Design(1, 0, n == 5 ? 54 : 44, kPlusSixDb, 10, kInputLowPass);
  }
}

void EffectParamConverter::ConvertGroup2(int index) {
  const uint16_t* v = m_params[kUnitVariation];
  const int n = m_variationNumber;
  if (n <= 4) {
    ConvertReflections(index);
    return;
  }
  if (n == 8) {
    // Shelves split over two sections: the first takes half the boost or cut (truncated), the
    // second the rest.
    switch (index) {
      case 0: case 5: SplitShelf(2, v[5], v[0], kInputHighPass, kInputLowPass); break;
      case 1: case 2: case 3: Design(2, 10, v[1], v[2], v[3], kSecondOrder); break;
      case 4: case 6: SplitShelf(3, v[6], v[4], kOutputLowPass, kOutputShelf); break;
      default: break;
    }
    return;
  }
  const int levelIndex = n == 7 ? 3 : 4;
  if (index == 0 || index == levelIndex) {
    const int e = v[0] * 499 / 127 + 13;
    SetCode(118, e);
    SetCode(122, e);
    // The output level table is linear in the value (chosen).
    const double makeup = (v[0] > 10 ? 169.0 / 2704.0 : 169.0 / (e * e)) * v[levelIndex] / 127.0;
    SetCode(161, std::max(v[levelIndex] != 0 ? 1 : 0, static_cast<int>(makeup * 512)));
  }
  if (index == 10) {
    // Stage gains x = (255 - edge) / 128 run from 2 (edge 0) down to 1 (edge 127); slot 125
    // divides the input by the stages' summed gain (1 + x + x^2 + x^3 + x^4) / 5.
    const int stage = 255 - std::min<int>(v[10], 127);
    for (int slot : {135, 138, 141, 144}) SetCode(slot, stage);
    SetCode(131, 512);
    SetCode(145, 0);
    for (int slot = 146; slot <= 150; ++slot) SetCode(slot, 102);
    const double x = stage / 128.0;
    SetCode(125, static_cast<int>(512 / ((x * x * x * x + x * x * x + x * x + x + 1) / 5)));
    SetCode(128, 512);
  }
  if (n == 7) {
    if (index == 1) {
      const uint8_t* t = kAmplifierDesigns[std::min<int>(v[1], 3)];
      Design(1, t[0], t[1], t[2], 10, kInputHighPass);
      Design(1, t[3], t[4], t[5], 10, kInputLowPass);
      Design(1, t[6], t[7], t[8], 10, kOutputShelf);
      Design(2, t[9], t[10], t[11], t[12], kSecondOrder);
    }
    if (index == 1 || index == 2) {
      const int gain = v[1] == 1 ? 62 : v[1] == 3 ? 69 : 70;
      Design(1, 0, v[2], gain, 10, kOutputLowPass);
    }
    return;
  }
  switch (index) {
    case 1: case 2: Design(1, 2, v[1], v[2], 10, kOutputShelf); break;
    case 3: Design(1, 0, v[3], 67, 10, kOutputLowPass); break;
    case 6: case 7: case 8: Design(2, 10, v[6], v[7], v[8], kSecondOrder); break;
    default: break;
  }
}

void EffectParamConverter::SplitShelf(int kind, int frequency, int gain, const int* first,
                                      const int* second) {
  const int half = (gain - 64) / 2;
  Design(1, kind, frequency, 64 + half, 10, first);
  Design(1, kind, frequency, gain - half, 10, second);
}

}  // namespace synth
