// The chase at the end of a 100-track song of 200,000 controller, pressure, bend and program
// events: fold and send into the live output queue.
#include "engine/midi/ChaseState.h"
#include "engine/midi/HostMidiOutput.h"

#include <benchmark/benchmark.h>

namespace {

std::vector<song::ChaseEvent> Song() {
  static constexpr std::uint32_t kTypes[] = {MPCNTRL_CHNG, MPPITCH_BEND, MPAFTER_TOUCH,
                                             MPPOLY_AFTER, MPCNTRL_CHNG, MPRPN};
  std::vector<song::ChaseEvent> events;
  events.reserve(200'000);
  for (int i = 0; i < 200'000; ++i) {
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
  const auto song = Song();
  for (auto _ : state) {
    song::CPendingMidiQueue queue(song::CPendingMidiQueue::Kind::Immediate);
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
BENCHMARK(BM_ChaseAtSongEnd)->Unit(benchmark::kMillisecond);

} // namespace
