// 150 mono track buses of 512 samples, each panned and sent to a linked master pair, the
// first also to an effect bus that sends on to the master: one engine block against its
// floor, plain loops doing the same mixing work with each bus's gains folded into one per
// sum (the tracks into the two master sums and the first also into the effect sum, then the
// effect sum into the master sums, straight into the output buffers), vectorised by the
// compiler. Both run on the same buffers in the same process, warm; the engine should stay
// within 1.5 times the loops.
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
  std::vector<float> out(3 * kFrames);
  float* left = out.data();
  float* right = out.data() + kFrames;
  float* unused = out.data() + 2 * kFrames;
  std::vector<float> effect(kFrames);
  std::vector<float> gl(kBuses, 0.7f);
  std::vector<float> gr(kBuses, 0.6f);
  const float toEffect = 0.5f;
  const float effectLeft = 0.71f;
  const float effectRight = 0.69f;
  for (auto _ : state) {
    std::fill(out.begin(), out.end(), 0.0f);
    std::fill(effect.begin(), effect.end(), 0.0f);
    const float* first = tracks.data[0].data();
    for (int i = 0; i < kFrames; ++i) {
      left[i] += gl[0] * first[i];
      right[i] += gr[0] * first[i];
      effect[i] += toEffect * first[i];
    }
    for (int b = 1; b < kBuses; ++b) {
      const float* x = tracks.data[b].data();
      const float l = gl[b];
      const float r = gr[b];
      for (int i = 0; i < kFrames; ++i) {
        left[i] += l * x[i];
        right[i] += r * x[i];
      }
    }
    for (int i = 0; i < kFrames; ++i) {
      left[i] += effectLeft * effect[i];
      right[i] += effectRight * effect[i];
    }
    benchmark::DoNotOptimize(left);
    benchmark::DoNotOptimize(right);
    benchmark::DoNotOptimize(unused);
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
