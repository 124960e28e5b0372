// The set-up mixer as the host drives it: 96 CH units fed by 96 track buffers, 8 of them also
// taking a device input, every CH unit sending to an EFF and an AUX unit, every meter on and
// read ten times a second, processed per 512-sample block; beside it, in the same run and on
// buffers of the same sizes, its floor: plain loops that do the same mixing (each channel
// metered and added into the master's two sums, the mono EFF bus and both sides of the AUX
// pair, the buses metered and added into the master, the master metered and written out).
// Both are warm.
#include "plugins/mixer/CMixer.h"
#include "plugins/mixer/StandaloneMixerOwner.h"
#include "mixengine/CMixEngine.h"
#include "mixengine/Ramp.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kTracks = 96;
constexpr int kInputs = 8;
constexpr int kOutputs = 8;
constexpr int kFrames = 512;
constexpr int kRate = 48000;
// Blocks between meter reads: ten reads a second.
constexpr int kMeterEvery = kRate / kFrames / 10;

struct Buffers {
  explicit Buffers(int count) : data(static_cast<std::size_t>(count), std::vector<float>(kFrames)) {
    for (std::size_t b = 0; b < data.size(); ++b) {
      for (int i = 0; i < kFrames; ++i) data[b][static_cast<std::size_t>(i)] = 0.01f * std::sin(0.01f * (i + 7 * b));
      pointers.push_back(data[b].data());
    }
  }
  std::vector<std::vector<float>> data;
  std::vector<float*> pointers;
};

// One channel added with its gains into the master's two sums, into the (mono) EFF bus and,
// panned, into both sides of the AUX pair; the buffers never overlap.
void AddInto(const float* __restrict x, float* __restrict left, float* __restrict right, float* __restrict eff,
             float* __restrict auxLeft, float* __restrict auxRight) {
  for (int i = 0; i < kFrames; ++i) {
    left[i] += 0.7f * x[i];
    right[i] += 0.6f * x[i];
    eff[i] += 0.3f * x[i];
    auxLeft[i] += 0.2f * x[i];
    auxRight[i] += 0.15f * x[i];
  }
}

// The buses into the master: the EFF bus into both sides, the AUX pair side by side.
void AddIntoMaster(const float* __restrict eff, const float* __restrict auxLeft, const float* __restrict auxRight,
                   float* __restrict left, float* __restrict right) {
  for (int i = 0; i < kFrames; ++i) {
    left[i] += 0.7f * eff[i] + auxLeft[i];
    right[i] += 0.7f * eff[i] + auxRight[i];
  }
}

// Absolute peak of a block, as a meter reads it: the engine's own peak loop, the fastest we
// have, so that the floor is not slowed by a slower one.
float PeakOf(const float* x) { return mixengine::Peak(x, kFrames); }

// The floor does per block what the set-up mixer does, in plain loops: each channel's signal
// (a track, or for the first kInputs channels a device input) metered and added with its
// fader and pan gains into the master's two sums and with its send levels into the EFF bus and
// both sides of the AUX pair; the buses metered and added into the master (the EFF bus into
// both sides); the master metered and written to the first two outputs.
struct PlainMixer {
  std::vector<float> eff = std::vector<float>(kFrames), auxLeft = std::vector<float>(kFrames),
                     auxRight = std::vector<float>(kFrames);
  std::vector<float> peaks = std::vector<float>(kTracks + 5);

  void Process(const Buffers& tracks, const Buffers& inputs, Buffers& outputs) {
    float* left = outputs.pointers[0];
    float* right = outputs.pointers[1];
    std::fill(left, left + kFrames, 0.0f);
    std::fill(right, right + kFrames, 0.0f);
    for (auto* sum : {&eff, &auxLeft, &auxRight}) std::fill(sum->begin(), sum->end(), 0.0f);
    for (int c = 0; c < kTracks; ++c) {
      const float* x = c < kInputs ? inputs.pointers[static_cast<std::size_t>(c)] : tracks.pointers[static_cast<std::size_t>(c)];
      peaks[static_cast<std::size_t>(c)] = PeakOf(x);
      AddInto(x, left, right, eff.data(), auxLeft.data(), auxRight.data());
    }
    peaks[kTracks] = PeakOf(eff.data());
    peaks[kTracks + 1] = PeakOf(auxLeft.data());
    peaks[kTracks + 2] = PeakOf(auxRight.data());
    AddIntoMaster(eff.data(), auxLeft.data(), auxRight.data(), left, right);
    peaks[kTracks + 3] = PeakOf(left);
    peaks[kTracks + 4] = PeakOf(right);
  }
};

void MixerBlock(benchmark::State& state) {
  DWORD cookie = 0;
  CoRegisterClassObject(CLSID_MixEngine, com::MakeClassFactory<mixengine::CMixEngine>().Get(),
                        CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
  mixer::StandaloneMixerOwner owner(kTracks, kOutputs);
  mixer::CMixer mixer;
  mixer.CreateEngine(owner);
  MixEngineConfig config;
  config.mask = kMixConfigRate | kMixConfigBlockSize | kMixConfigInputs | kMixConfigOutputs | kMixConfigSources;
  config.sampleRate = kRate;
  config.blockSize = kFrames;
  config.inputCount = kInputs;
  config.outputCount = kOutputs;
  config.sourceCount = 2;
  mixer.InitializeEngine(&config);
  mixer.Setup();
  for (int i = 0; i < kTracks; ++i) {
    mixer::CMixerUnit* unit = mixer.FindUnit(mixer::kUnitCh, i);
    unit->SetSendLevel(mixer::kUnitEff, 0, 60);
    unit->SetSendLevel(mixer::kUnitAux, 0, 40);
    if (i < kInputs) {
      unit->SetInput(i, 1, true);
      unit->SetInputOn(true);
    }
  }
  mixer.SetMeterTypes(mixer::kAllUnitKinds);

  Buffers tracks(kTracks), inputs(kInputs), outputs(kOutputs);
  std::vector<MixTrackSource> sources;
  for (float* t : tracks.pointers) sources.push_back({0, t, 0.0f});
  MixBlock block;
  block.inputCount = kInputs;
  block.inputs = inputs.pointers.data();
  block.outputCount = kOutputs;
  block.outputs = outputs.pointers.data();
  block.trackCount = kTracks;
  block.tracks = sources.data();

  int blockCount = 0;
  for (auto _ : state) {
    mixer.ProcessBlock(&block);
    if (++blockCount % kMeterEvery == 0) {
      int segment = 0, held = 0, l = 0, r = 0, lh = 0, rh = 0;
      for (int i = 0; i < kTracks; ++i) mixer.GetChannelMeter(i, segment, held);
      mixer.GetMasterMeter(l, r, lh, rh);
      mixer.ReadAllMeters();
    }
    benchmark::DoNotOptimize(outputs.pointers[0]);
    benchmark::ClobberMemory();
  }
  mixer.ReleaseEngine();
  CoRevokeClassObject(cookie);
}

void PlainMixing(benchmark::State& state) {
  Buffers tracks(kTracks), inputs(kInputs), outputs(kOutputs);
  PlainMixer plain;
  for (auto _ : state) {
    plain.Process(tracks, inputs, outputs);
    benchmark::DoNotOptimize(outputs.pointers[0]);
    benchmark::DoNotOptimize(plain.peaks.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(MixerBlock)->Name("MixerBlock/ours");
BENCHMARK(PlainMixing)->Name("MixerBlock/floor:plain-mix-sends-meters");
