// The mixer's two handlers of the player's outgoing event lists (the rewrite of volumes and
// master volumes, and the watch that raises the meters) over 1,000 to 100,000 events of a
// 16-channel song, beside their floor: a plain walk of the same list with the same filter,
// reading each event as the handlers do. All warm: the list is built before timing.
#include "plugins/mixer/MidiVolumeTracker.h"
#include "player/tests/FakeEventList.h"

#include <benchmark/benchmark.h>

namespace {

constexpr DWORD kPort = 1;
constexpr DWORD kWalkFilter = MPSYS_EX1 | MPSYS_EX2 | MPPROG_CHNG | MPCNTRL_CHNG | MPPATCH | MPNOTE_ON | MPNOTE_OFF;

com::ComPtr<player::testing::FakeEventList> SongList(std::int64_t events) {
  auto list = com::MakeObject<player::testing::FakeEventList>();
  for (int i = 0; i < events; ++i) {
    const DWORD channel = static_cast<DWORD>(i % 16);
    tagMPEVENT e{};
    e.dwPortID = kPort;
    e.dwCh = channel;
    e.rtTime = i * 10;
    switch (i % 10) {
      case 0: list->AddControl(kPort, channel, 7, 100); continue;
      case 1: list->AddControl(kPort, channel, 10, 64); continue;
      case 2: e.eStatus = MPPROG_CHNG; e.byPost1 = static_cast<BYTE>(i % 128); break;
      case 3: list->AddSysEx(kPort, {0x7F, 0x7F, 0x04, 0x01, 0x00, 100, 0xF7}); continue;
      default: e.eStatus = i % 2 ? MPNOTE_OFF : MPNOTE_ON; e.byPost1 = 60; e.byPost2 = 90; break;
    }
    list->Add(e, {});
  }
  return list;
}

/// The walk every handler makes: each event the filter lets through, read and cleared.
void PlainWalk(IMPEventList* list) {
  DWORD position = 0, cursor = 0;
  tagMPEVENT event{};
  for (HRESULT hr = list->MPGetFirst(&position, &event, &cursor, kWalkFilter); hr == S_OK && position;
       hr = list->MPGetNext(&position, &event, &cursor, kWalkFilter)) {
    benchmark::DoNotOptimize(event.byPost2);
    ClearMPEvent(event);
  }
}

template <class Handler>
void RunHandler(benchmark::State& state, Handler&& handler) {
  mixer::CTrackMap map;
  map.GetBackingPart().channels = {1, 2, 3, 4, 5, 6};
  map.GetBackingPart().volumeScale = 80;
  mixer::MidiVolumeTracker tracker;
  tracker.Load({{kPort, false, {}}});
  auto list = SongList(state.range(0));
  for (auto _ : state) handler(tracker, list.Get(), map);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void RewriteEventList(benchmark::State& state) {
  RunHandler(state, [](mixer::MidiVolumeTracker& t, IMPEventList* l, mixer::CTrackMap& m) {
    benchmark::DoNotOptimize(t.RewriteEventList(l, m));
  });
}

void WatchEventList(benchmark::State& state) {
  RunHandler(state, [](mixer::MidiVolumeTracker& t, IMPEventList* l, mixer::CTrackMap& m) {
    benchmark::DoNotOptimize(t.WatchEventList(l, m));
  });
}

void WalkFloor(benchmark::State& state) {
  auto list = SongList(state.range(0));
  for (auto _ : state) PlainWalk(list.Get());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(RewriteEventList)->Name("RewriteEventList/ours")->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(WalkFloor)->Name("RewriteEventList/floor:plain-walk")->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(WatchEventList)->Name("WatchEventList/ours")->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(WalkFloor)->Name("WatchEventList/floor:plain-walk")->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
