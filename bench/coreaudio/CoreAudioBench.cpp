// The device core's per-block cost. (1) Warm, in one process: a client that copies its inputs
// to its outputs, called through the low-latency mode's buffer switch (conversion, host call,
// statistics and sample clock) beside the same client called by a bare loop; the ratio is the
// device's overhead. (2) On `jackd -d dummy`: the server's DSP load with our client streaming
// beside a bare libjack client doing the same copy, each measured for two seconds.
#include "core/audio/CoreAudioDevice.h"
#include "core/tests/DummyJackServer.h"
#include "platform/audio/FakeAsioDriver.h"
#include "platform/audio/FakePcmBackend.h"
#include "platform/audio/JackAsioDriver.h"

#include <benchmark/benchmark.h>
#include <jack/jack.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

using namespace core::audio;

constexpr int kFrames = 256;

class CopyingClient final : public com::ComObject<ICoreAudioClient> {
 public:
  HRESULT GetMainWindowValue(std::uintptr_t* value) override {
    *value = 1;
    return S_OK;
  }
  HRESULT ProcessBlock(DWORD, LONG inputCount, void* const*, float* const* inputs, LONG outputCount,
                       float* const* outputs, LONG, LONG) override {
    for (LONG c = 0; c < outputCount; ++c) {
      if (!outputs[c]) continue;
      if (c < inputCount && inputs[c]) std::memcpy(outputs[c], inputs[c], sizeof(float) * frames);
      else std::memset(outputs[c], 0, sizeof(float) * frames);
    }
    return S_OK;
  }
  HRESULT OnDeviceEvent(LONG, LONG, LONG) override { return S_OK; }
  int frames = kFrames;
};

// A device open in mode 0 on a fake two-in, two-out float driver.
struct FakeDriverStream {
  FakeDriverStream() {
    ::audio::FakeAsioSetup setup;
    setup.preferredFrames = kFrames;
    drivers.Add("Fake", setup);
    CoreAudioBackends backends;
    backends.pcm = {&pcm};
    backends.asio = &drivers;
    device = com::MakeObject<CoreAudioDevice>(backends);
    client = com::MakeObject<CopyingClient>();
    device->SetClient(client.Get());
    LONG count = 0;
    device->GetDeviceCount(0, &count);
    core::CoreAsioCaps caps;
    device->GetDeviceCaps(0, 0, 0, 0, &caps);
    device->SelectDevice(0, 0, 0);
    device->SetDeviceParam(0, 1);
    core::CoreOpenFormat format;
    ok = device->Open(&format) == S_OK && device->Start() == S_OK && drivers.Loaded();
  }
  ~FakeDriverStream() { device->Stop(); }

  ::audio::DrivenClock clock;
  ::audio::FakePcmBackend pcm{clock};
  ::audio::FakeAsioDriverList drivers;
  com::ComPtr<CoreAudioDevice> device;
  com::ComPtr<CopyingClient> client;
  bool ok = false;
};

// The same client and arrays, called by a loop that does nothing else.
struct BareLoop {
  BareLoop() {
    client = com::MakeObject<CopyingClient>();
    for (int c = 0; c < 2; ++c) {
      in[c] = memory + c * kFrames;
      out[c] = memory + (2 + c) * kFrames;
    }
  }
  void Run(long half) {
    benchmark::DoNotOptimize(client->ProcessBlock(static_cast<DWORD>(half), 2, raw, in, 2, out, 0, 0));
  }
  com::ComPtr<CopyingClient> client;
  float memory[4 * kFrames] = {};
  float* in[2];
  float* out[2];
  void* raw[2] = {};
};

void BM_BlockThroughDevice(benchmark::State& state) {
  FakeDriverStream stream;
  if (!stream.ok) return state.SkipWithError("the fake driver did not open");
  long half = 0;
  for (auto _ : state) stream.drivers.Loaded()->RunHalf(half ^= 1);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BlockThroughDevice);

void BM_BlockBareLoop(benchmark::State& state) {
  BareLoop loop;
  long half = 0;
  for (auto _ : state) loop.Run(half ^= 1);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BlockBareLoop);

// Both, warm, in one run: ns per block of each and their ratio.
void BM_DeviceOverBareRatio(benchmark::State& state) {
  FakeDriverStream stream;
  if (!stream.ok) return state.SkipWithError("the fake driver did not open");
  BareLoop loop;
  constexpr int kBlocks = 20000;
  double deviceNs = 0, bareNs = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlocks; ++i) stream.drivers.Loaded()->RunHalf(i & 1);
    auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlocks; ++i) loop.Run(i & 1);
    auto t2 = std::chrono::steady_clock::now();
    deviceNs += std::chrono::duration<double, std::nano>(t1 - t0).count() / kBlocks;
    bareNs += std::chrono::duration<double, std::nano>(t2 - t1).count() / kBlocks;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["device_ns_per_block"] = deviceNs / n;
  state.counters["bare_ns_per_block"] = bareNs / n;
  state.counters["ratio"] = deviceNs / bareNs;
}
BENCHMARK(BM_DeviceOverBareRatio)->Iterations(20);

// Samples the server's DSP load (percent) every 100 ms for two seconds and averages it.
double AverageDspLoad(jack_client_t* observer) {
  double sum = 0;
  int n = 0;
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sum += jack_cpu_load(observer);
    ++n;
  }
  return sum / n;
}

struct BareJackClient {
  static int Process(jack_nframes_t frames, void* self) {
    auto& client = *static_cast<BareJackClient*>(self);
    for (int c = 0; c < 2; ++c) {
      const auto* in = static_cast<const float*>(jack_port_get_buffer(client.in[c], frames));
      auto* out = static_cast<float*>(jack_port_get_buffer(client.out[c], frames));
      std::memcpy(out, in, sizeof(float) * frames);
    }
    return 0;
  }
  jack_port_t* in[2] = {};
  jack_port_t* out[2] = {};
};

void BM_JackServerLoad(benchmark::State& state) {
  core::testing::DummyJackServer server(48000, kFrames);
  if (!server.Running()) return state.SkipWithError("jackd -d dummy did not start");
  jack_status_t status{};
  jack_client_t* observer = jack_client_open("observer", JackNoStartServer, &status);
  if (!observer) return state.SkipWithError("no observer client");
  double ours = 0, bare = 0;
  for (auto _ : state) {
    {
      ::audio::DrivenClock clock;
      ::audio::FakePcmBackend pcm(clock);
      ::audio::JackDriverList jack;
      CoreAudioBackends backends;
      backends.pcm = {&pcm};
      backends.asio = &jack;
      auto device = com::MakeObject<CoreAudioDevice>(backends);
      auto client = com::MakeObject<CopyingClient>();
      device->SetClient(client.Get());
      LONG count = 0;
      device->GetDeviceCount(0, &count);
      core::CoreAsioCaps caps;
      device->GetDeviceCaps(0, 0, 0, 0, &caps);
      device->SelectDevice(0, 0, 0);
      device->SetDeviceParam(0, 1);
      device->SetSampleRate(48000);
      core::CoreOpenFormat format;
      if (device->Open(&format) != S_OK || device->Start() != S_OK) return state.SkipWithError("mode 0 did not open");
      ours += AverageDspLoad(observer);
      device->Stop();
    }
    {
      BareJackClient bareClient;
      jack_client_t* client = jack_client_open("bare", JackNoStartServer, &status);
      for (int c = 0; c < 2; ++c) {
        const std::string n = std::to_string(c + 1);
        bareClient.in[c] = jack_port_register(client, ("in_" + n).c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        bareClient.out[c] = jack_port_register(client, ("out_" + n).c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
      }
      jack_set_process_callback(client, &BareJackClient::Process, &bareClient);
      jack_activate(client);
      for (int c = 0; c < 2; ++c) {
        const std::string n = std::to_string(c + 1);
        jack_connect(client, ("system:capture_" + n).c_str(), jack_port_name(bareClient.in[c]));
        jack_connect(client, jack_port_name(bareClient.out[c]), ("system:playback_" + n).c_str());
      }
      bare += AverageDspLoad(observer);
      jack_deactivate(client);
      jack_client_close(client);
    }
  }
  jack_client_close(observer);
  const auto n = static_cast<double>(state.iterations());
  state.counters["ours_dsp_load_percent"] = ours / n;
  state.counters["bare_dsp_load_percent"] = bare / n;
  state.counters["ratio"] = bare > 0 ? ours / bare : 0;
}
BENCHMARK(BM_JackServerLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
