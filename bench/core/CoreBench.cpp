// The device core's MIDI output: how many scheduled events the pump sends per second on a
// virtual clock (warm: the engines are built once) beside its floor, the same events queued
// in a plain vector and copied out to a plain output list; and, in real time on the loopback
// devices, the 99th-percentile lateness of scheduled notes beside its floor, the lateness of
// the platform's periodic timer (which drives the pump) over as long. The lateness rows report
// the 99th percentile as their time.

#include "core/CoreClock.h"
#include "core/CoreEngines.h"
#include "platform/midi/MidiLoopback.h"
#include "platform/midi/MidiSystem.h"
#include "platform/sys/MultimediaTimer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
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
BENCHMARK(PumpEvents)->Name("PumpEvents/ours");

// The same 120 events per iteration, queued and then sent by one walk of the queue that checks
// each event's track and copies its message to the port's output list.
void PumpFloor(benchmark::State& state) {
  constexpr int kEvents = 120;
  std::vector<core::CoreMidiEvent> queue;
  std::vector<DWORD> sent;
  queue.reserve(kEvents);
  sent.reserve(kEvents);
  const DWORD tracks[] = {0, 0, 0, 0};
  for (auto _ : state) {
    for (int i = 0; i < kEvents; i += 3) {
      core::CoreMidiEvent event;
      event.track = i % 4;
      event.message = core::ShortMessage(0x90, static_cast<BYTE>(36 + i % 60), 100);
      queue.push_back(event);
      event.message = core::ShortMessage(0xB0, 1, static_cast<BYTE>(i));
      queue.push_back(event);
      event.message = core::ShortMessage(0x80, static_cast<BYTE>(36 + i % 60), 0);
      queue.push_back(event);
    }
    sent.clear();
    for (const core::CoreMidiEvent& event : queue)
      if (event.wait == 0 && tracks[event.track] == 0) sent.push_back(event.message);
    queue.clear();
    benchmark::DoNotOptimize(sent.data());
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(PumpFloor)->Name("PumpEvents/floor:vector-copy");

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

// The periodic timer's ticks, in microseconds since it was set.
struct TimerTicks {
  Clock::time_point start;
  std::vector<long> at = std::vector<long>(2048);
  std::atomic<int> count{0};
};

void RecordTimer(UINT, UINT, sys::DWORD_PTR user, sys::DWORD_PTR, sys::DWORD_PTR) {
  auto& ticks = *reinterpret_cast<TimerTicks*>(user);
  const int n = ticks.count.load();
  if (n >= static_cast<int>(ticks.at.size())) return;
  ticks.at[static_cast<std::size_t>(n)] =
      static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - ticks.start).count());
  ticks.count.store(n + 1);
}

long Percentile99(std::vector<long> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, values.size() * 99 / 100)];
}

constexpr int kNotes = 60;
constexpr long kTickUs = 500;
constexpr LONG kApartTicks = 80;
constexpr int kNotesMs = kNotes * 40 + 200;

// In real time: 60 notes 40 ms apart (80 ticks of 500 microseconds at resolution 960 and
// 480000 microseconds per quarter). A note's lateness is its send time behind the first
// note's plus its distance in ticks. Warm: the engines run before measuring starts.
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
  for (auto _ : state) {
    stamps.count = 0;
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
    std::this_thread::sleep_for(std::chrono::milliseconds(kNotesMs));
    engines.timebase.StopClock();
    const int received = stamps.count.load();
    std::vector<long> notes;
    for (int i = 1; i < received; ++i) {
      const long expected = static_cast<long>(stamps.stamps[0]) + i * kApartTicks * kTickUs;
      notes.push_back(std::max(0L, static_cast<long>(stamps.stamps[i]) - expected));
    }
    const long noteP99 = Percentile99(notes);
    state.SetIterationTime(static_cast<double>(noteP99) * 1e-6);
    state.counters["notes"] = received;
    state.counters["note_p99_us"] = static_cast<double>(noteP99);
  }
}
BENCHMARK(ScheduledNoteLateness)
    ->Name("ScheduledNoteLateness/ours")->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The periodic timer's 4-ms grid on its own, for as long as the notes take; its lateness is
// measured as the notes' is, from its first tick.
void TimerLatenessFloor(benchmark::State& state) {
  for (auto _ : state) {
    TimerTicks timer;
    timer.start = Clock::now();
    const UINT id = sys::timeSetEvent(4, 1, &RecordTimer, reinterpret_cast<sys::DWORD_PTR>(&timer),
                                      sys::TIME_PERIODIC);
    std::this_thread::sleep_for(std::chrono::milliseconds(kNotesMs));
    sys::timeKillEvent(id);
    // As for the notes: each tick behind the first one's time plus its distance on the grid,
    // the nearest grid point (the timer skips the ticks it missed).
    std::vector<long> late;
    for (int i = 1; i < timer.count.load(); ++i) {
      const long since = timer.at[static_cast<std::size_t>(i)] - timer.at[0];
      late.push_back(std::max(0L, since - 4000L * std::lround(static_cast<double>(since) / 4000.0)));
    }
    const long timerP99 = Percentile99(late);
    state.SetIterationTime(static_cast<double>(timerP99) * 1e-6);
    state.counters["timer_p99_us"] = static_cast<double>(timerP99);
  }
}
BENCHMARK(TimerLatenessFloor)
    ->Name("ScheduledNoteLateness/floor:periodic-timer")->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
