// Time per 128-frame block of the reverb network (reverb engine and variation reverb), the
// variation's delay network and its swept filter, and the variation's phase shifter, early
// reflections, distortion and filter chain, each in the plain and the vector form, on a noise
// input with the other engines idle.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "synth/chip/ChipConstants.h"
#include "synth/chip/EffectDsp.h"
#include "synth/chip/EffectParamConverter.h"
#include "synth/chip/FpModeGuard.h"

namespace {

struct Processor {
  int unit, type, number;
};
const Processor kProcessors[] = {{synth::kUnitReverb, 1, 0},
                                 {synth::kUnitVariation, 3, 1},
                                 {synth::kUnitVariation, 3, 10},
                                 {synth::kUnitVariation, 3, 9},
                                 {synth::kUnitVariation, 1, 1},
                                 {synth::kUnitVariation, 2, 1},
                                 {synth::kUnitVariation, 2, 5},
                                 {synth::kUnitVariation, 2, 8}};

// range(0): the processor above; range(1): 1 for the vector form.
void BM_ReverbForms(benchmark::State& state) {
  const Processor& p = kProcessors[state.range(0)];
  const bool vector = state.range(1) != 0;
  alignas(16) static float mix[synth::kMixFloats];
  synth::EffectDsp dsp;
  dsp.Create();
  dsp.Initialise(mix, vector, synth::EngineBuildType::Full);
  synth::EffectParamConverter converter(dsp);
  converter.Initialise();
  converter.SetEffectParameter(synth::kUnitReturns, 7, 0);  // no variation send to the reverb
  converter.SetEffectType(p.unit, p.type, p.number);
  if (p.unit != synth::kUnitReverb) converter.SetEffectType(synth::kUnitReverb, 0);
  std::mt19937 random(1);
  std::uniform_real_distribution<float> noise(-8000.0f, 8000.0f);
  std::vector<float> input(synth::kBlockFrames * 2);
  for (float& x : input) x = noise(random);
  const synth::FpModeGuard mode;
  for (auto _ : state) {
    std::memset(mix, 0, sizeof mix);
    const int run = p.unit == synth::kUnitReverb ? synth::kRunReverb : synth::kRunVariationLeft;
    std::memcpy(mix + run, input.data(), input.size() * sizeof(float));
    dsp.RunEffectStage();
    benchmark::DoNotOptimize(mix[synth::kRunDryLeft]);
  }
  state.SetLabel(vector ? "vector" : "plain");
}
BENCHMARK(BM_ReverbForms)->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {0, 1}});

}  // namespace
