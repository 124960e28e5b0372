// Time per 128-frame block of the chorus and the modulation and delay variation processors, in
// their plain and vector forms side by side: the effect stage with only the measured engine on,
// fed with noise in its sends.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "synth/chip/ChipConstants.h"
#include "synth/chip/EffectDsp.h"
#include "synth/chip/EffectParamConverter.h"
#include "synth/chip/FpModeGuard.h"

namespace {

struct Processor {
  int unit, type, number;
};
// Argument 0 of the benchmarks selects the processor, argument 1 the form (0 plain, 1 vector).
constexpr Processor kProcessors[] = {
    {synth::kUnitChorus, 1, 0},     {synth::kUnitChorus, 4, 0},
    {synth::kUnitVariation, 0, 2},  {synth::kUnitVariation, 0, 5},
    {synth::kUnitVariation, 0, 10}, {synth::kUnitVariation, 0, 11},
    {synth::kUnitVariation, 0, 12}, {synth::kUnitVariation, 0, 14},
    {synth::kUnitVariation, 0, 19},
};
constexpr const char* kNames[] = {"chorus-two",     "chorus-three",  "mod-delay-two",
                                  "mod-delay-three", "smoothed",      "amp-mod-four",
                                  "amp-mod-two",    "multi-tap",     "input-filters"};

void BM_ModulationEffect(benchmark::State& state) {
  const Processor& p = kProcessors[state.range(0)];
  const bool vector = state.range(1) != 0;
  state.SetLabel(std::string(kNames[state.range(0)]) + (vector ? " vector" : " plain"));
  alignas(16) static float mix[synth::kMixFloats];
  synth::EffectDsp dsp;
  dsp.Create();
  dsp.Initialise(mix, vector, synth::EngineBuildType::Full);
  synth::EffectParamConverter converter(dsp);
  converter.Initialise();
  converter.SetEffectType(synth::kUnitReverb, 0);
  converter.SetEffectType(p.unit, p.type, p.number);
  const int run = p.unit == synth::kUnitChorus ? synth::kRunChorusLeft : synth::kRunVariationLeft;
  alignas(16) static float noise[2 * synth::kBlockFrames];
  uint32_t seed = 1;
  for (float& n : noise) {
    seed = seed * 1664525u + 1013904223u;
    n = static_cast<float>(static_cast<int32_t>(seed) >> 18);
  }
  const synth::FpModeGuard mode;
  for (auto _ : state) {
    std::memset(mix, 0, sizeof mix);
    std::memcpy(mix + run, noise, sizeof noise);
    dsp.RunEffectStage();
    benchmark::DoNotOptimize(mix);
  }
  state.counters["ns_per_block"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Processors(benchmark::internal::Benchmark* b) {
  for (int p = 0; p < static_cast<int>(std::size(kProcessors)); ++p) {
    for (int form : {0, 1}) b->Args({p, form});
  }
}

}  // namespace

BENCHMARK(BM_ModulationEffect)->Apply(Processors);
