// One input poll of 64 played notes through the input stages (no plug-ins) to the echo and the
// flush into a device core that only counts. Its floor takes the same 64 messages from a plain
// vector and copies each to a record list and, on the echo port, to an output list.
#include "engine/midi/HostMidiOutput.h"
#include "engine/midi/MidiInputPoller.h"
#include "song/tests/FakeCoreMain.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

struct Host final : hostmidi::IInputHost {
  void Snapshot(hostmidi::InputContext&, hostmidi::EchoSettings& echo) override { echo.port = 1; }
  void QueueRecordEvent(const tagMPEVENT&) override {}
  void SignalTransport(std::uint32_t) override {}
  void SetLocateTarget(std::int32_t) override {}
  void SetStartPosition(std::int32_t) override {}
  void SetCommandIndex(std::int32_t) override {}
  void Post(std::uint32_t, std::uintptr_t, std::intptr_t) override {}
  void QueueRecordReady(std::vector<std::uint8_t>) override {}
};

void BM_InputPollOf64Notes(benchmark::State& state) {
  song::testing::FakeCoreMain core;
  hostmidi::CPendingMidiQueue queue(hostmidi::CPendingMidiQueue::Kind::Immediate);
  hostmidi::HostMidiOutput out(queue);
  Host host;
  hostmidi::MidiInputPoller poller(core, out, host);
  for (auto _ : state) {
    state.PauseTiming();
    core.calls.clear();
    for (BYTE n = 0; n < 64; ++n) core.AddInput(core::ShortMessage(0x90, n, n & 1 ? 0 : 100));
    state.ResumeTiming();
    poller.Poll();
    benchmark::DoNotOptimize(core.calls.size());
  }
}
BENCHMARK(BM_InputPollOf64Notes)->Name("InputPollOf64Notes/ours")->Unit(benchmark::kMicrosecond);

struct EchoedMessage {
  std::uint32_t port;
  DWORD message;
};

void InputPollFloor(benchmark::State& state) {
  std::vector<DWORD> input, recorded;
  std::vector<EchoedMessage> echoed;
  input.reserve(64);
  recorded.reserve(64);
  echoed.reserve(64);
  for (auto _ : state) {
    state.PauseTiming();
    input.clear();
    for (BYTE n = 0; n < 64; ++n) input.push_back(core::ShortMessage(0x90, n, n & 1 ? 0 : 100));
    state.ResumeTiming();
    recorded.clear();
    echoed.clear();
    for (const DWORD message : input) {
      recorded.push_back(message);
      echoed.push_back({1, message});
    }
    benchmark::DoNotOptimize(echoed.data());
    benchmark::DoNotOptimize(recorded.data());
  }
}
BENCHMARK(InputPollFloor)->Name("InputPollOf64Notes/floor:vector-copy")->Unit(benchmark::kMicrosecond);

} // namespace
