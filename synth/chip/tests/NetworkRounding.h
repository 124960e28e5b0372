#pragma once

#include "synth/chip/EffectConverterData.h"
#include "synth/chip/tests/EffectTestKit.h"

namespace synth::testkit {

/// Rounds the delay registers of the networks whose vector forms round them (the reverb
/// engine's, and the variation's when it runs the group-3 reverb or delay network) down to
/// multiples of 4, so that a plain-form rig runs on the registers a vector-form rig uses.
/// Rates up to 44100 only (above it `WriteDelay` scales what it is given).
inline void RoundNetworkDelays(EffectRig& rig) {
  const auto round = [&rig](int reg) { rig.dsp.WriteDelay(reg, rig.dsp.Params().d[reg] & ~3); };
  for (uint8_t reg : kReverbDelayRegs) round(reg);
  const EffectProcessor variation = rig.dsp.Processor(kUnitVariation);
  if (variation == EffectProcessor::VariationReverb || variation == EffectProcessor::DelayNetwork) {
    for (uint8_t reg : kVariationDelayRegs) round(reg);
  }
}

}  // namespace synth::testkit
