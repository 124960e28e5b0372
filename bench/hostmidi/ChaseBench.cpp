// The chase at the end of a 100-track song of 1,000 to 100,000 controller, pressure, bend and
// program events: fold and send into the live output queue. Its floor folds the same copy of
// the events into a flat table of last values per port and channel and sends what is set as
// short messages into a plain vector.
#include "engine/midi/ChaseState.h"
#include "engine/midi/HostMidiOutput.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

std::vector<song::ChaseEvent> Song(int count) {
  static constexpr std::uint32_t kTypes[] = {MPCNTRL_CHNG, MPPITCH_BEND, MPAFTER_TOUCH,
                                             MPPOLY_AFTER, MPCNTRL_CHNG, MPRPN};
  std::vector<song::ChaseEvent> events;
  events.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    song::ChaseEvent e;
    const int track = i % 100;
    e.time = i * 5;
    e.port = track / 16;
    e.channel = track % 16;
    e.event.type = (i % 997 == 0) ? MPPROG_CHNG : kTypes[i % 6];
    e.event.data[0] = static_cast<std::uint8_t>(i % 120);
    e.event.data[1] = static_cast<std::uint8_t>(i % 128);
    events.push_back(e);
  }
  return events;
}

void BM_ChaseAtSongEnd(benchmark::State& state) {
  const auto song = Song(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    hostmidi::CPendingMidiQueue queue(hostmidi::CPendingMidiQueue::Kind::Immediate);
    hostmidi::HostMidiOutput out(queue);
    hostmidi::ChaseState chase([&](const song::SongEventData& e, LONG port, std::uint32_t ch) {
      out.SendEvent(e, port, ch, 0);
    });
    auto events = song;
    chase.FoldAndSend(events);
    benchmark::DoNotOptimize(queue.GetCount());
    queue.Flush();
  }
}

/// The last value of each kind on one channel; -1 where none came.
struct LastValues {
  LastValues() { values.fill(-1); }
  // 0-127 controllers, 128-255 poly pressure, then bend, pressure, program.
  static constexpr int kBend = 256, kPressure = 257, kProgram = 258;
  std::array<std::int16_t, 259> values;
};

void ChaseFloor(benchmark::State& state) {
  const auto song = Song(static_cast<int>(state.range(0)));
  std::vector<LastValues> channels(8 * 16);
  std::vector<std::uint32_t> sent;
  sent.reserve(channels.size() * 260 * 2);
  for (auto _ : state) {
    auto events = song;
    for (LastValues& c : channels) c.values.fill(-1);
    for (const song::ChaseEvent& e : events) {
      auto& v = channels[static_cast<std::size_t>(e.port * 16 + static_cast<LONG>(e.channel))].values;
      const std::uint8_t a = e.event.data[0], b = e.event.data[1];
      switch (e.event.type) {
        case MPCNTRL_CHNG: v[a & 0x7F] = b; break;
        case MPRPN:
          v[101] = 0;
          v[100] = a;
          v[6] = b;
          v[38] = 0;
          break;
        case MPPOLY_AFTER: v[128 + (a & 0x7F)] = b; break;
        case MPPITCH_BEND: v[LastValues::kBend] = static_cast<std::int16_t>(a | b << 7); break;
        case MPAFTER_TOUCH: v[LastValues::kPressure] = a; break;
        case MPPROG_CHNG: v[LastValues::kProgram] = a; break;
        default: break;
      }
    }
    sent.clear();
    for (std::size_t c = 0; c < channels.size(); ++c) {
      const auto& v = channels[c].values;
      const std::uint32_t channel = static_cast<std::uint32_t>(c % 16);
      for (std::uint32_t i = 0; i < v.size(); ++i)
        if (v[i] >= 0) sent.push_back(channel | i << 8 | static_cast<std::uint32_t>(v[i]) << 16);
    }
    benchmark::DoNotOptimize(sent.data());
  }
}

BENCHMARK(BM_ChaseAtSongEnd)->Name("ChaseAtSongEnd/ours")->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ChaseFloor)->Name("ChaseAtSongEnd/floor:flat-table")->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

} // namespace
