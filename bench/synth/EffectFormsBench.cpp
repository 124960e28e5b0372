// Time per 128-frame block of every effect processor in its vector form (ours, what the engine
// runs) beside its plain form (the scalar implementation of the same processor, the peer):
// the effect stage with only the measured engine on (the reverb off unless it is the one
// measured), fed with noise in that engine's sends. The ratio shows what the vector form gains.
#include "bench/PeerRatios.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "synth/chip/ChipConstants.h"
#include "synth/chip/EffectDsp.h"
#include "synth/chip/EffectParamConverter.h"
#include "synth/chip/FpModeGuard.h"

namespace {

struct Processor {
  const char* name;
  int unit, type, number;
};
constexpr Processor kProcessors[] = {
    {"reverb", synth::kUnitReverb, 1, 0},
    {"chorus-two", synth::kUnitChorus, 1, 0},
    {"chorus-three", synth::kUnitChorus, 4, 0},
    {"mod-delay-two", synth::kUnitVariation, 0, 2},
    {"mod-delay-three", synth::kUnitVariation, 0, 5},
    {"smoothed", synth::kUnitVariation, 0, 10},
    {"amp-mod-four", synth::kUnitVariation, 0, 11},
    {"amp-mod-two", synth::kUnitVariation, 0, 12},
    {"multi-tap", synth::kUnitVariation, 0, 14},
    {"input-filters", synth::kUnitVariation, 0, 19},
    {"phase-shifter", synth::kUnitVariation, 1, 1},
    {"early-reflections", synth::kUnitVariation, 2, 1},
    {"distortion", synth::kUnitVariation, 2, 5},
    {"filter-chain", synth::kUnitVariation, 2, 8},
    {"variation-reverb", synth::kUnitVariation, 3, 1},
    {"swept-filter", synth::kUnitVariation, 3, 9},
    {"delay-network", synth::kUnitVariation, 3, 10},
};

int SendRun(int unit) {
  switch (unit) {
    case synth::kUnitReverb: return synth::kRunReverb;
    case synth::kUnitChorus: return synth::kRunChorusLeft;
    default: return synth::kRunVariationLeft;
  }
}

void EffectForm(benchmark::State& state, const Processor& p, bool vector) {
  alignas(16) static float mix[synth::kMixFloats];
  synth::EffectDsp dsp;
  dsp.Create();
  dsp.Initialise(mix, vector, synth::EngineBuildType::Full);
  synth::EffectParamConverter converter(dsp);
  converter.Initialise();
  if (p.unit != synth::kUnitReverb) converter.SetEffectType(synth::kUnitReverb, 0);
  converter.SetEffectType(p.unit, p.type, p.number);
  // The reverb's send is one run; the chorus and variation sends are a left and a right run.
  alignas(16) static float noise[2 * synth::kBlockFrames];
  const size_t inputBytes = (p.unit == synth::kUnitReverb ? 1 : 2) * synth::kBlockFrames * sizeof(float);
  uint32_t seed = 1;
  for (float& n : noise) {
    seed = seed * 1664525u + 1013904223u;
    n = static_cast<float>(static_cast<int32_t>(seed) >> 18);
  }
  const int run = SendRun(p.unit);
  const synth::FpModeGuard mode;
  for (auto _ : state) {
    std::memset(mix, 0, sizeof mix);
    std::memcpy(mix + run, noise, inputBytes);
    dsp.RunEffectStage();
    benchmark::DoNotOptimize(mix);
  }
  state.counters["ns_per_block"] = benchmark::Counter(
      static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
  for (const Processor& p : kProcessors) {
    for (const bool vector : {true, false}) {
      const std::string name = std::string("EffectForm/") + (vector ? "ours" : "peer:plain-form") + "/" + p.name;
      benchmark::RegisterBenchmark(name.c_str(), EffectForm, p, vector);
    }
  }
  return bench::RunWithPeerRatios(argc, argv);
}
