// One input poll of 64 played notes through the input stages (no plug-ins) to the echo and the
// flush into a device core that only counts.
#include "engine/midi/HostMidiOutput.h"
#include "engine/midi/MidiInputPoller.h"
#include "song/tests/FakeCoreMain.h"

#include <benchmark/benchmark.h>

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
  song::CPendingMidiQueue queue(song::CPendingMidiQueue::Kind::Immediate);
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
BENCHMARK(BM_InputPollOf64Notes)->Unit(benchmark::kMicrosecond);

} // namespace
