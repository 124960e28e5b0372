// The device core's per-block cost. (1) Warm, in one process: a client that copies its inputs
// to its outputs, called through the low-latency mode's buffer switch (conversion, host call,
// statistics and sample clock) beside its floor, the same client called by a bare loop; the
// ratio is the device's overhead. (2) On `jackd -d dummy`, a server of each side's own: the
// server's DSP load with our client streaming beside a bare libjack client doing the same
// copy, each sampled for two seconds. The time reported is the DSP load's share of a period
// (the processing time per cycle), the load itself a counter.
#include "core/audio/CoreAudioDevice.h"
#include "core/tests/DummyJackServer.h"
#include "platform/audio/FakeAsioDriver.h"
#include "platform/audio/FakePcmBackend.h"
#include "platform/audio/JackAsioDriver.h"

#include <benchmark/benchmark.h>
#include <jack/jack.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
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

// The first device of mode 0 chosen as the program chooses it: listed, asked for its caps,
// selected, its parameter set.
void SelectFirstDevice(CoreAudioDevice& device) {
  LONG count = 0;
  device.GetDeviceCount(0, &count);
  core::CoreAsioCaps caps;
  device.GetDeviceCaps(0, 0, 0, 0, &caps);
  device.SelectDevice(0, 0, 0);
  device.SetDeviceParam(0, 1);
}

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
    SelectFirstDevice(*device);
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
BENCHMARK(BM_BlockThroughDevice)->Name("DeviceBlock/ours");

void BM_BlockBareLoop(benchmark::State& state) {
  BareLoop loop;
  long half = 0;
  for (auto _ : state) loop.Run(half ^= 1);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BlockBareLoop)->Name("DeviceBlock/floor:bare-call");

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

// Our device in mode 0 streaming through the JACK driver, for as long as `sample` runs.
double OurClientLoad(const std::function<double()>& sample) {
  ::audio::DrivenClock clock;
  ::audio::FakePcmBackend pcm(clock);
  ::audio::JackDriverList jack;
  CoreAudioBackends backends;
  backends.pcm = {&pcm};
  backends.asio = &jack;
  auto device = com::MakeObject<CoreAudioDevice>(backends);
  auto client = com::MakeObject<CopyingClient>();
  device->SetClient(client.Get());
  SelectFirstDevice(*device);
  device->SetSampleRate(48000);
  core::CoreOpenFormat format;
  if (device->Open(&format) != S_OK || device->Start() != S_OK) return -1;
  const double load = sample();
  device->Stop();
  return load;
}

// The bare libjack client doing the same copy, for as long as `sample` runs.
double BareClientLoad(const std::function<double()>& sample) {
  BareJackClient bareClient;
  jack_status_t status{};
  jack_client_t* client = jack_client_open("bare", JackNoStartServer, &status);
  if (!client) return -1;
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
  const double load = sample();
  jack_deactivate(client);
  jack_client_close(client);
  return load;
}

// One side's client on a fresh dummy server; the iteration's time is the load's share of a
// period of 256 frames at 48 kHz.
void JackServerLoad(benchmark::State& state, double (*stream)(const std::function<double()>&)) {
  core::testing::DummyJackServer server(48000, kFrames);
  if (!server.Running()) return state.SkipWithError("jackd -d dummy did not start");
  jack_status_t status{};
  jack_client_t* observer = jack_client_open("observer", JackNoStartServer, &status);
  if (!observer) return state.SkipWithError("no observer client");
  double sum = 0;
  for (auto _ : state) {
    const double load = stream([observer] {
      // The server's load is a running average: the graph's change as the client joins settles
      // first.
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      return AverageDspLoad(observer);
    });
    if (load < 0) {
      state.SkipWithError("the client did not stream");
      break;
    }
    state.SetIterationTime(load / 100 * kFrames / 48000.0);
    sum += load;
  }
  jack_client_close(observer);
  state.counters["dsp_load_percent"] = sum / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK_CAPTURE(JackServerLoad, ours, &OurClientLoad)
    ->Name("JackServerLoad/ours")->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(JackServerLoad, floor, &BareClientLoad)
    ->Name("JackServerLoad/floor:bare-jack-client")->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
