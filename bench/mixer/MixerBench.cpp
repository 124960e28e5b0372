// The set-up mixer as the host drives it: 96 CH units fed by 96 track buffers, 8 of them also
// taking a device input, every CH unit sending to an EFF and an AUX unit, every meter on and
// read ten times a second, processed per 512-sample block; beside it, in the same run and on
// buffers of the same sizes, its floor: a plain loop that sums the tracks and inputs into two
// outputs (the memory-bandwidth floor of the same mixing). Both are warm.
#include "plugins/mixer/CMixer.h"
#include "plugins/mixer/StandaloneMixerOwner.h"
#include "mixengine/CMixEngine.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"

#include <benchmark/benchmark.h>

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

void PlainSum(const Buffers& tracks, const Buffers& inputs, Buffers& outputs) {
  float* left = outputs.pointers[0];
  float* right = outputs.pointers[1];
  std::fill(left, left + kFrames, 0.0f);
  std::fill(right, right + kFrames, 0.0f);
  for (const Buffers* source : {&tracks, &inputs})
    for (const float* x : source->pointers)
      for (int i = 0; i < kFrames; ++i) {
        left[i] += 0.7f * x[i];
        right[i] += 0.6f * x[i];
      }
}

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

void SummingLoop(benchmark::State& state) {
  Buffers tracks(kTracks), inputs(kInputs), outputs(kOutputs);
  for (auto _ : state) {
    PlainSum(tracks, inputs, outputs);
    benchmark::DoNotOptimize(outputs.pointers[0]);
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(MixerBlock)->Name("MixerBlock/ours");
BENCHMARK(SummingLoop)->Name("MixerBlock/floor:summing-loop");
