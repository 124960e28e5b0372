// 150 mono track buses of 512 samples, each panned and sent to a linked master pair, one of
// them also to an effect bus: one engine block against its floor, a plain loop that adds the
// same buffers into two sums with each bus's two gains, vectorised by the compiler (the
// memory-bandwidth floor of the same mixing work). Both run on the same buffers in the same
// process, warm; the engine should stay within 1.5 times the loop.
#include "mixengine/CMixEngine.h"
#include "bench/PeerRatios.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kBuses = 150;
constexpr int kFrames = 512;

struct Tracks {
  Tracks() : data(kBuses, std::vector<float>(kFrames)) {
    for (int b = 0; b < kBuses; ++b)
      for (int i = 0; i < kFrames; ++i) data[b][i] = 0.01f * std::sin(0.01f * (i + 7 * b));
  }
  std::vector<std::vector<float>> data;
};

void PlainSummingLoop(benchmark::State& state) {
  Tracks tracks;
  std::vector<float> left(kFrames);
  std::vector<float> right(kFrames);
  std::vector<float> gl(kBuses, 0.7f);
  std::vector<float> gr(kBuses, 0.6f);
  for (auto _ : state) {
    std::fill(left.begin(), left.end(), 0.0f);
    std::fill(right.begin(), right.end(), 0.0f);
    for (int b = 0; b < kBuses; ++b) {
      const float* x = tracks.data[b].data();
      const float l = gl[b];
      const float r = gr[b];
      for (int i = 0; i < kFrames; ++i) {
        left[i] += l * x[i];
        right[i] += r * x[i];
      }
    }
    benchmark::DoNotOptimize(left.data());
    benchmark::DoNotOptimize(right.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBuses * kFrames);
}

void EngineBlock(benchmark::State& state) {
  Tracks tracks;
  auto engine = com::MakeObject<mixengine::CMixEngine>();
  MixEngineConfig config;
  config.mask = kMixConfigRate | kMixConfigBlockSize | kMixConfigOutputs | kMixConfigRampTime;
  config.sampleRate = 44100;
  config.blockSize = kFrames;
  config.outputCount = 3;
  engine->Initialize(&config);
  std::vector<com::ComPtr<IMixBus>> buses;
  auto make = [&](DWORD type) {
    com::ComPtr<IMixBus> bus;
    engine->CreateBus(type, bus.Put());
    buses.push_back(bus);
    return bus;
  };
  auto masterLeft = make(4);
  auto masterRight = make(4);
  auto effect = make(1);
  masterLeft->Link(masterRight.Get(), 0, 0, nullptr, nullptr);
  masterLeft->SetFader(101, TRUE);
  masterLeft->SetOutput(0, TRUE);
  masterLeft->SetDirectOut(TRUE, TRUE);
  effect->SetFader(101, FALSE);
  effect->SetSend(masterLeft.Get(), masterRight.Get(), TRUE, FALSE);
  for (int b = 0; b < kBuses; ++b) {
    auto bus = make(0);
    bus->SetFader(90 + b % 20, FALSE);
    bus->SetPan2(static_cast<DWORD>(b % 127));
    bus->SetSend(masterLeft.Get(), masterRight.Get(), TRUE, FALSE);
    if (b == 0) {
      bus->SetSendOn(effect.Get(), TRUE, FALSE);
      bus->SetSendLevel(effect.Get(), 90, FALSE);
    }
  }
  std::vector<MixTrackSource> sources(kBuses);
  for (int b = 0; b < kBuses; ++b) sources[b] = {0, tracks.data[b].data(), 0.0f};
  std::vector<float> out(3 * kFrames);
  float* outputs[3] = {out.data(), out.data() + kFrames, out.data() + 2 * kFrames};
  MixBlock block;
  block.trackCount = kBuses;
  block.tracks = sources.data();
  block.outputCount = 3;
  block.outputs = outputs;
  for (auto _ : state) {
    engine->Process(&block);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBuses * kFrames);
}

} // namespace

BENCHMARK(EngineBlock)->Name("MixEngine150Buses/ours")->UseRealTime();
BENCHMARK(PlainSummingLoop)->Name("MixEngine150Buses/floor:vectorised-sum")->UseRealTime();

int main(int argc, char** argv) { return bench::RunWithPeerRatios(argc, argv); }
