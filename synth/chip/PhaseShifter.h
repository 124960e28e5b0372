#pragma once

#include <cstdint>

#include "synth/chip/EffectParams.h"

namespace synth {

/// Most all-pass sections one phase-shifter chain runs: four always, six more switched by the
/// stage slots 123 to 128 (slot 123 + j non-zero runs section 5 + j; the count is the run of
/// non-zero slots from 123).
inline constexpr int kPhaserSections = 10;

/// Running state of the phase shifter. Left values sit in lane 0 and right values in lane 2
/// of each group of four floats, so that the plain form and the two-lane vector form share it.
struct PhaseShifterState {
  alignas(16) float conditioning[2][2][4] = {};  ///< [section][previous input, output][lane]
  alignas(16) float x[kPhaserSections][4] = {};  ///< previous input of each all-pass section
  alignas(16) float y[kPhaserSections][4] = {};  ///< previous output of each all-pass section
  alignas(16) float feedback[4] = {};            ///< the chain's last output
  int32_t phase = 0;                             ///< 23-bit LFO phase, advanced every sample
};

}  // namespace synth
