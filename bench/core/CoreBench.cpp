// The device core's MIDI output: how many scheduled events the pump sends per second on a
// virtual clock (warm: the engines are built once), and, in real time on the loopback
// devices, the 99th-percentile lateness of scheduled notes beside the lateness of the
// platform's periodic timer measured in the same run, with their ratio.

#include "core/CoreClock.h"
#include "core/CoreEngines.h"
#include "platform/midi/MidiLoopback.h"
#include "platform/midi/MidiSystem.h"
#include "platform/sys/MultimediaTimer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<midi::MidiSystem> LoopbackSystem(midi::MidiLoopback::TimeSource now = nullptr) {
  std::vector<std::unique_ptr<midi::MidiBackend>> backends;
  backends.push_back(std::make_unique<midi::MidiLoopback>(1, now));
  return std::make_unique<midi::MidiSystem>(std::move(backends));
}

// Per iteration: 120 events (notes on and off, controllers) scheduled, then one 4 ms tick
// sends them all.
void PumpEvents(benchmark::State& state) {
  core::VirtualClock clock;
  auto system = LoopbackSystem();
  core::CoreServices services;
  services.midi = system.get();
  services.clock = &clock;
  core::CoreEngines engines(services);
  engines.out.SetPortCount(1);
  engines.out.OpenPort(0); // nobody listens: the loopback drops what arrives
  const DWORD tracks[] = {0, 0, 0, 0};
  engines.out.SetTrackStates(4, tracks);
  engines.timebase.StartClock(4, 1);
  engines.timebase.TransportCommand(1, 0);
  clock.Run(1, 4);
  constexpr int kEvents = 120;
  for (auto _ : state) {
    for (int i = 0; i < kEvents; i += 3) {
      core::CoreMidiEvent event;
      event.track = i % 4;
      event.message = core::ShortMessage(0x90, static_cast<BYTE>(36 + i % 60), 100);
      engines.out.Schedule(event, false);
      event.message = core::ShortMessage(0xB0, 1, static_cast<BYTE>(i));
      engines.out.Schedule(event, false);
      event.message = core::ShortMessage(0x80, static_cast<BYTE>(36 + i % 60), 0);
      engines.out.Schedule(event, false);
    }
    clock.Run(1, 4);
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(PumpEvents);

DWORD MicrosecondsNow(void*) {
  return static_cast<DWORD>(
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count());
}

// Records the loopback's send stamps (microseconds) of the notes it receives.
struct Stamps final : midi::MidiInputSink {
  void OnShortMessage(DWORD message, DWORD timeMs) override {
    if ((message & 0xF0) == 0x90 && count < kMost) stamps[count++] = timeMs;
  }
  void OnLongData(midi::MidiInBuffer*, DWORD) override {}
  static constexpr int kMost = 256;
  DWORD stamps[kMost] = {};
  std::atomic<int> count{0};
};

// The periodic timer's own lateness behind its grid, in microseconds.
struct TimerLateness {
  Clock::time_point start;
  std::vector<long> late = std::vector<long>(2048);
  std::atomic<int> count{0};
};

void RecordTimer(UINT, UINT, sys::DWORD_PTR user, sys::DWORD_PTR, sys::DWORD_PTR) {
  auto& l = *reinterpret_cast<TimerLateness*>(user);
  const int n = l.count.load();
  if (n >= static_cast<int>(l.late.size())) return;
  const auto since = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - l.start);
  l.late[n] = since.count() % 4000;
  l.count.store(n + 1);
}

long Percentile99(std::vector<long> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, values.size() * 99 / 100)];
}

// In real time: 60 notes 40 ms apart (80 ticks of 500 microseconds at resolution 960 and
// 480000 microseconds per quarter). A note's lateness is its send time behind the first
// note's plus its distance in ticks. Both figures are warm (the engines and the timer run
// before measuring starts).
void ScheduledNoteLateness(benchmark::State& state) {
  auto system = LoopbackSystem(&MicrosecondsNow);
  core::CoreServices services;
  services.midi = system.get();
  core::CoreEngines engines(services);
  engines.out.SetPortCount(1);
  engines.out.OpenPort(0);
  Stamps stamps;
  auto input = system->OpenInput(0, stamps, 4);
  input->Start();
  const DWORD track = 0;
  engines.out.SetTrackStates(1, &track);
  engines.timebase.SetTempo(480000);
  constexpr int kNotes = 60;
  constexpr long kTickUs = 500;
  constexpr LONG kApartTicks = 80;
  for (auto _ : state) {
    stamps.count = 0;
    TimerLateness timer;
    timer.start = Clock::now();
    const UINT id = sys::timeSetEvent(4, 1, &RecordTimer, reinterpret_cast<sys::DWORD_PTR>(&timer),
                                      sys::TIME_PERIODIC);
    engines.timebase.StartClock(4, 1);
    engines.timebase.TransportCommand(1, 0);
    for (int i = 0; i < kNotes; ++i) {
      core::CoreMidiEvent event;
      event.wait = i == 0 ? 8 : kApartTicks;
      event.message = core::ShortMessage(0x90, 60, 100);
      engines.out.Schedule(event, false);
      event.wait = 0;
      event.message = core::ShortMessage(0x80, 60, 0);
      engines.out.Schedule(event, false);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kNotes * 40 + 200));
    engines.timebase.StopClock();
    sys::timeKillEvent(id);
    const int received = stamps.count.load();
    std::vector<long> notes;
    for (int i = 1; i < received; ++i) {
      const long expected = static_cast<long>(stamps.stamps[0]) + i * kApartTicks * kTickUs;
      notes.push_back(std::max(0L, static_cast<long>(stamps.stamps[i]) - expected));
    }
    const std::vector<long> ticks(timer.late.begin(), timer.late.begin() + timer.count.load());
    const long noteP99 = Percentile99(notes);
    const long timerP99 = Percentile99(ticks);
    state.counters["notes"] = received;
    state.counters["note_p99_us"] = static_cast<double>(noteP99);
    state.counters["timer_p99_us"] = static_cast<double>(timerP99);
    state.counters["ratio"] = timerP99 > 0 ? static_cast<double>(noteP99) / timerP99 : 0.0;
  }
}
BENCHMARK(ScheduledNoteLateness)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
