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

/// The phase shifter's per-block values, read from the coefficient memory; lane 0 left, lane 2
/// right (lanes 1 and 3 zero).
struct PhaserSetup {
  alignas(16) float k[6][4] = {};   ///< input conditioning: k1 to k6 of both channels
  alignas(16) float feedback[4] = {};
  alignas(16) float depth[4] = {};  ///< sweep per triangle unit (value * 2^-19)
  alignas(16) float centre[4] = {};
  alignas(16) float dry[4] = {};    ///< own dry input
  alignas(16) float wet[4] = {};    ///< own chain output
  alignas(16) float cross[4] = {};  ///< the other channel's dry input
  int32_t increment = 0;            ///< LFO phase step per sample
  int32_t offset = 0;               ///< right channel's phase offset
  int sections = 4;                 ///< all-pass sections per chain (4 to kPhaserSections)
};

/// Reads the phase shifter's slots for variation number `number` (1 or 2). [audio thread]
PhaserSetup MakePhaserSetup(const EffectParams& p, int number);

/// The all-pass coefficient 1 - 2^s / 256 of a sweep position s (octaves), kept within -1 to 1
/// so that a sweep beyond the chain's range cannot make it unstable. [any thread]
float PhaserCoefficient(float sweep);

/// One block of the phase shifter on `left` and `right` (in place), channel by channel.
/// [audio thread]
void RunPhaseShifterPlain(const PhaserSetup& setup, PhaseShifterState& s, float* left,
                          float* right);
/// The same with both channels side by side in SSE lanes 0 and 2. [audio thread]
void RunPhaseShifterVector(const PhaserSetup& setup, PhaseShifterState& s, float* left,
                           float* right);

}  // namespace synth
