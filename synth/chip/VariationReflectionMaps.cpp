#include <algorithm>
#include <cstdlib>

#include "synth/chip/EffectCodes.h"
#include "synth/chip/EffectConverterData.h"
#include "synth/chip/EffectParamConverter.h"
#include "synth/chip/VariationGroup2Data.h"

// What the parameters of the early-reflection types (variation group 2, numbers 1 to 4) set in
// the register image.
namespace synth {

namespace {

// Taps further than this from the write index do not fit the network's tap range.
constexpr int kLongestTap = 32767;

}  // namespace

void EffectParamConverter::ConvertReflections(int index) {
  const uint16_t* v = m_params[kUnitVariation];
  const int n = m_variationNumber;
  switch (index) {
    case 0:
    case 1:
    case 3:
    case 10: {
      const int pattern = std::min(v[0] + (n == 3 ? 6 : n == 4 ? 8 : 0), 9);
      // The initial delay (0 to 127) reads the 64-entry initial-delay table at half its value
      // (chosen), so that the whole range moves the delay.
      const int start = m_delays[45] + DelaySamples(kInitialDelayTenths[(v[3] & 127) / 2]);
      const int room = kReflectionRoomBytes[v[1] & 127];
      const int shift = kReflectionLevelBytes[std::min<int>(v[10], 10)] - 128;
      for (int k = 0; k < 14; ++k) {
        const ReflectionTap& t = kReflectionPatterns[pattern][k];
        int tap = start + room * FineDelaySamples(t.time) / 10;
        const int at = std::clamp(std::abs(t.gain) + shift, 0, 203);
        int gain = t.gain <= 0 ? -kGainPairs[2 * at] : kGainPairs[2 * at];
        if (tap > kLongestTap) {
          tap = kLongestTap;
          gain = 0;
        }
        SetDelay(kReflectionTapRegs[k], tap);
        SetCode(kReflectionGainSlots[k], gain);
      }
      break;
    }
    case 2:
    case 11: {
      // Feedback taps of the output lines behind the registers their sums are written at.
      const uint16_t* fb = kReflectionFeedbackTenths[std::min<int>(v[2], 10)];
      SetDelay(60, m_delays[62] + DelaySamples(fb[0]));
      SetDelay(51, m_delays[61] + DelaySamples(fb[1]));
      // Density: the gain g of the two diffusion all-passes (write g, read -g) and of the two
      // output all-passes (write g and 1; out 1 - g^2 and -g).
      const int g = kReflectionDensityGains[std::min<int>(v[11], 3)];
      for (int slot : {123, 126, 136, 142}) SetCode(slot, g);
      for (int slot : {124, 127, 140, 152}) SetCode(slot, -g);
      for (int slot : {137, 143}) SetCode(slot, 512);
      for (int slot : {139, 151}) SetCode(slot, 512 - g * g / 512);
      break;
    }
    case 4: SetCode(134, LevelA(v[4])); break;
    case 5: DesignVariationSection(1, 5, -1, {112, 111, 113}); break;
    case 6: DesignVariationSection(0, 6, -1, {115, 114, 116}); break;
    case 12: {
      const int slots[3] = {120, 119, 121};
      Design(1, 0, kReflectionDampingFrequency[std::clamp<int>(v[12], 1, 10)], 64, 10, slots);
      break;
    }
    default: break;
  }
}

}  // namespace synth
