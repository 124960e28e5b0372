#include "synth/chip/EffectSlotTables.h"

#include <initializer_list>

namespace synth {

namespace {

// How the kinds were chosen: numerator coefficients of the filter sections and the
// coefficients of second-order sections carry codes scaled by 128 (kind 1), as do the two
// pass-through codes of the diffusion all-passes (an inactive section passes its input at
// 1.0); first-order feedback coefficients, levels, pans and delay-line gains are codes scaled
// by 512 (kind 0); LFO rates are exponent codes (kind 2). Slot 0 and the variation slots a
// group's processors never read are left unused.
constexpr std::initializer_list<int> kCommonTimes4 = {43, 44, 45, 46, 48, 49, 58, 59, 60, 61, 63,
                                                      64, 73, 74, 76, 77};
// Group 2 also scales the distortion's drive (118, 122: up to 4) and its stage gains (135, 138,
// 141, 144: 1 to 2) by 128, so that a driven input reaches the stage limits.
constexpr std::initializer_list<int> kGroupTimes4[4] = {
    {126, 127, 152, 153, 155, 156, 167, 168},
    {109, 110, 112, 113, 115, 116, 118, 119},
    {111, 112, 114, 115, 118, 119, 120, 122, 135, 138, 141, 144, 162, 163, 165, 166, 167, 168,
     169, 170, 171},
    {111, 112, 114, 115, 120, 121, 124, 125, 128, 129, 131, 132}};
constexpr int kGroupLfo[4] = {119, 121, 0, 126};
// The smoothing slots of the group-0 voices (coefficient and input of each voice's smoother)
// are exponent codes too: slow LFOs need smoothing factors far below 1/512, and 1023 (127/128)
// leaves a voice unsmoothed.
constexpr std::initializer_list<int> kGroup0Smoothing = {113, 114, 123, 124, 138, 139, 143, 144};
// Group 0 processors use slots 109 to 187; the phase shifter 109 to 167; the early
// reflections and distortion 109 to 187; the variation reverb 109 to 191.
constexpr int kGroupLastSlot[4] = {187, 167, 187, 191};

constexpr std::array<std::array<uint8_t, 192>, 4> BuildKinds() {
  std::array<std::array<uint8_t, 192>, 4> kinds{};
  for (int g = 0; g < 4; ++g) {
    for (int s = 0; s < 192; ++s) {
      kinds[g][s] = (s >= 1 && (s <= 108 || s <= kGroupLastSlot[g] || s >= 188)) ? kSlotSigned
                                                                                : kSlotUnused;
    }
    for (int s : kCommonTimes4) kinds[g][s] = kSlotSignedTimes4;
    for (int s : kGroupTimes4[g]) kinds[g][s] = kSlotSignedTimes4;
    kinds[g][9] = kSlotExponent;
    if (kGroupLfo[g] != 0) kinds[g][kGroupLfo[g]] = kSlotExponent;
  }
  for (int s : kGroup0Smoothing) kinds[0][s] = kSlotExponent;
  return kinds;
}

// Registers 0 to 35 and 63 serve reverb and chorus in every group; of 36 to 62 group 0 uses
// the modulated-delay and multi-tap registers, group 1 (phase shifter) none, groups 2 and 3
// all of them.
constexpr std::initializer_list<int> kGroup0Delays = {40, 41, 45, 46, 51, 52, 56, 57, 58, 59};

constexpr std::array<std::array<uint8_t, 64>, 4> BuildDelayValid() {
  std::array<std::array<uint8_t, 64>, 4> valid{};
  for (int g = 0; g < 4; ++g) {
    for (int r = 0; r < 64; ++r) valid[g][r] = (r <= 35 || r == 63 || g >= 2) ? 1 : 0;
  }
  for (int r : kGroup0Delays) valid[0][r] = 1;
  return valid;
}

}  // namespace

const std::array<std::array<uint8_t, 192>, 4> kSlotKinds = BuildKinds();
const std::array<std::array<uint8_t, 64>, 4> kDelayValid = BuildDelayValid();

}  // namespace synth
