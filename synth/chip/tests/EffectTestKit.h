#pragma once

#include <cstring>

#include "synth/chip/EffectDsp.h"
#include "synth/chip/EffectParamConverter.h"
#include "synth/chip/FpModeGuard.h"

namespace synth::testkit {

/// The effect section on its own mix buffer, as the chip drives it.
struct EffectRig {
  explicit EffectRig(bool vector = true, EngineBuildType build = EngineBuildType::Full) {
    dsp.Create();
    dsp.Initialise(mix, vector, build);
    converter.Initialise();
  }
  /// One block: clears the mix buffer, lets `fill` write the sends, runs the effect stage.
  template <class Fill>
  void Block(Fill&& fill) {
    const FpModeGuard mode;
    std::memset(mix, 0, sizeof mix);
    fill(mix);
    dsp.RunEffectStage();
  }
  void Block() {
    Block([](float*) {});
  }

  alignas(16) float mix[kMixFloats];
  EffectDsp dsp;
  EffectParamConverter converter{dsp};
};

}  // namespace synth::testkit
