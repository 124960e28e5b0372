#include <cmath>

#include "synth/chip/EffectCodes.h"
#include "synth/chip/EffectConverterData.h"
#include "synth/chip/EffectParamConverter.h"

// What the parameters of the smoothed-LFO modulation types set in the register image: the
// three-voice smoothed delay (group 0 number 10), the four-voice amplitude modulation (11) and
// the two-voice limited amplitude modulation (12, and 13 with its modulation modes).
//
// A voice's smoother takes (triangle - centre) into s with its input and coefficient slots;
// the voice then reads at (s - centre') * 4 * depth (numbers 10, 11) or at the limited
// swing clamp((s - centre') * 4) * depth (12, 13), and the amplitude voices are multiplied by
// 1 + swing * amplitude depth. The centres below keep every read behind the write (the swing
// does not go negative) except in the trapezoid modes of number 13, whose image leaves the
// voices 600 samples of room.
namespace synth {

namespace {

struct VoiceSlots {
  int input, coefficient, centre, centre2;
};
constexpr VoiceSlots kVoices[4] = {
    {114, 113, 111, 115}, {124, 123, 122, 125}, {139, 138, 137, 140}, {144, 143, 142, 145}};
constexpr int kDepthSlots[4] = {117, 133, 149, 165};
constexpr int kSecondDepthSlots[3] = {118, 134, 150};
constexpr int kAmplitudeSlots[3] = {131, 148, 164};

// Chosen: the smoother's corner lies at twice the LFO frequency (a smoothing value of 2 pi
// times the LFO value), which rounds the triangle's corners and leaves its swing nearly whole.
constexpr double kSmoothingPerLfo = 2.0 * M_PI;
// Chosen centres (codes): numbers 10 and 11 centre the triangle (0.5) and read from the
// smoothed value plus 0.5 (centre' -0.5), a swing of 0 to 4; numbers 12 and 13 (mode 5) take the
// triangle at a quarter of its size (input a quarter of the coefficient), a swing of 0 to 1.
constexpr int kCentreWide[2] = {256, 768};
constexpr int kCentreLimited[2] = {0, 0};
// The trapezoid modulation modes 0 to 4 of number 13: no smoothing, the triangle shifted up by
// 0.375 and limited, so the swing dwells at -1 and at 0 with ramps between.
constexpr int kTrapezoidCodes[4] = {1023, 1023, 832, 512};  // coefficient, input, centre, centre'
// Chosen: the modes' own phase offsets of voice 2, added to its half cycle: opposite sides,
// in phase, a quarter cycle after, a quarter before, an eighth after.
constexpr int kModeVoice2Phase[5] = {0, 512, 256, 768, 128};
constexpr int kMaxAmplitudeCode = 511;

double SignedCodeValue(int code) { return (code <= 512 ? code : code - 1024) / 512.0; }

}  // namespace

void EffectParamConverter::ConvertSmoothedModulation(int index) {
  const uint16_t* v = m_params[kUnitVariation];
  const int n = m_variationNumber;
  const bool trapezoid = n == 13 && v[3] <= 4;
  switch (index) {
    case 0:
      SetCode(119, kLfoRateCodes[v[0] & 127]);
      if (!trapezoid) SmoothModulationVoices();
      if (n >= 12) VariationDryWet();
      break;
    case 1:
      if (n == 10) {
        // Chosen: the second, slower LFO adds an eighth of the first one's depth.
        for (int k = 0; k < 3; ++k) {
          SetCode(kDepthSlots[k], ModDepth(v[1]));
          SetCode(kSecondDepthSlots[k], ModDepth(v[1]) >> 3);
        }
      } else if (n == 11) {
        for (int s : kDepthSlots) SetCode(s, ModDepth(v[1]));
        // Chosen: the swing of 0 to 4 turns the amplitude down to 1 - 4 * depth / 512.
        for (int s : kAmplitudeSlots) SetCode(s, -ModDepth(v[1]));
      } else {
        // Chosen: the deepest setting sweeps the amplitude from 1 to 0 over the swing, the
        // sign set so that the level falls as the swing moves away from its rest.
        const int code = v[1] * kMaxAmplitudeCode / 127;
        SetCode(131, trapezoid ? code : -code);
        SetCode(148, trapezoid ? code : -code);
      }
      break;
    case 2:
      if (n == 10) {
        const int d = DelaySamples(kChorusDelayTenths[v[2] & 127]);
        const int base = m_delays[58];
        const int regs[6] = {40, 41, 51, 52, 45, 46};
        const int steps[6] = {1, 2, 65, 66, 129, 130};
        for (int k = 0; k < 6; ++k) SetDelay(regs[k], base + d + steps[k]);
      } else if (n >= 12) {
        SetCode(117, ModDepth(v[2]));
        SetCode(133, ModDepth(v[2]));
      }
      break;
    case 3:
      if (n == 13) ApplyModulationMode();
      break;
    case 13:
      if (n == 12) SetCode(121, PhaseDifference(v[13]));
      break;
    case 14:
      if (n == 12) {
        const bool stereo = v[14] == 1;
        const int base = m_delays[58];
        SetCode(170, stereo ? 0 : 512);
        SetDelay(59, stereo ? 1024 : 0);
        SetDelay(45, stereo ? 1025 : base + 1);
        SetDelay(46, stereo ? 1026 : base + 2);
        VariationDryWet();
      }
      break;
    default: break;
  }
}

void EffectParamConverter::SmoothModulationVoices() {
  const int n = m_variationNumber;
  const int voices = n == 10 ? 3 : n == 11 ? 4 : 2;
  const bool limited = n >= 12;
  const double lfo = ExponentCodeValue(m_codes[119]);
  // The fourth voice of number 11 follows the second LFO.
  const double lfo2 = lfo * SignedCodeValue(m_codes[109]) * SignedCodeValue(m_codes[112]);
  const int* centres = limited ? kCentreLimited : kCentreWide;
  for (int k = 0; k < voices; ++k) {
    const VoiceSlots& s = kVoices[k];
    const int coefficient = NearestExponentCode(kSmoothingPerLfo * std::fabs(k == 3 ? lfo2 : lfo));
    const double coefficientValue = ExponentCodeValue(coefficient);
    SetCode(s.coefficient, coefficient);
    SetCode(s.input, limited ? NearestExponentCode(coefficientValue / 4) : coefficient);
    SetCode(s.centre, centres[0]);
    SetCode(s.centre2, centres[1]);
  }
}

void EffectParamConverter::ApplyModulationMode() {
  const int mode = m_params[kUnitVariation][3];
  if (mode <= 4) {
    for (int k = 0; k < 2; ++k) {
      const VoiceSlots& s = kVoices[k];
      SetCode(s.coefficient, kTrapezoidCodes[0]);
      SetCode(s.input, kTrapezoidCodes[1]);
      SetCode(s.centre, kTrapezoidCodes[2]);
      SetCode(s.centre2, kTrapezoidCodes[3]);
    }
  } else {
    SmoothModulationVoices();
  }
  SetCode(110, PhaseDifference(64));
  SetCode(121, PhaseDifference(124) + (mode <= 4 ? kModeVoice2Phase[mode] : 0));
  // The amplitude depth's sign follows the swing's direction.
  ConvertSmoothedModulation(1);
}

}  // namespace synth
