// Walking every event of a song of 1,000 to 100,000 note-ons (10 tracks of 10 blocks)
// through the player's IMPSongData (tracks, blocks, events by cursor, each event converted to
// a player event) beside its floor, the song's own iteration over its lists reading each
// event's record. Both read the same events under a shared hold of the song and add up the
// same velocities; each run builds its song before timing (warm).
#include "pluginhost/CPluginManager.h"
#include "pluginhost/tests/SongFixture.h"

#include <benchmark/benchmark.h>

namespace {

struct Song {
  explicit Song(int events) {
    pluginhosttest::FillSong(doc, 10, 10, events / 100);
    manager.QueryInterface(IMPSongData::kIid, data.PutVoid());
  }
  song::CVelmoDoc doc;
  pluginhost::CPluginManager manager{&doc, 0};
  com::ComPtr<IMPSongData> data;
};

/// The sum of every note-on velocity, walking the song's lists.
long SongIteration(song::CVelmoDoc& doc) {
  song::SongLockHold hold(doc.Lock(), song::CSongLock::Shared);
  long sum = 0;
  for (song::Position t = doc.GetFirstTrackPosition(); t; t = t->next) {
    const song::PosList<song::CBlock>& blocks = doc.GetTrack(t)->Blocks();
    for (song::Position b = blocks.GetHeadPosition(); b; b = b->next) {
      const song::CBlock* events = doc.ResolveEventBlock(t, b);
      for (song::Position e = events->Events().GetHeadPosition(); e; e = e->next) {
        const song::SongEventData& data = events->Events().GetAt(e)->Data();
        if (data.type == MPNOTE_ON) sum += data.data[1];
      }
    }
  }
  return sum;
}

/// The same sum through the player's song data.
long SongDataWalk(IMPSongData& data) {
  data.MPLock(0, nullptr);
  long sum = 0;
  tagMPID id{};
  _MPTRACKINFO track{};
  DWORD trackCursor = 0;
  HRESULT hr = data.MPGetFirst(&id, MPDATA_TRACK, &track, &trackCursor, 31);
  while (SUCCEEDED(hr) && id.dwTrackID) {
    _MPBLOCKINFO block{};
    DWORD blockCursor = 0;
    hr = data.MPGetFirst(&id, MPDATA_BLOCK, &block, &blockCursor, 0x1F);
    while (SUCCEEDED(hr) && id.dwBlockID) {
      tagMPEVENT event{};
      DWORD eventCursor = 0;
      hr = data.MPGetFirst(&id, MPDATA_EVENT, &event, &eventCursor, MPEVENT_ALL_MASK);
      while (SUCCEEDED(hr) && id.dwEventID) {
        if (event.eStatus == MPNOTE_ON) sum += event.byPost2;
        ClearMPEvent(event);
        if (!eventCursor) break;
        hr = data.MPGetNext(&id, MPDATA_EVENT, &event, &eventCursor, MPEVENT_ALL_MASK);
      }
      if (!blockCursor) break;
      hr = data.MPGetNext(&id, MPDATA_BLOCK, &block, &blockCursor, 0x1F);
    }
    if (!trackCursor) break;
    hr = data.MPGetNext(&id, MPDATA_TRACK, &track, &trackCursor, 31);
  }
  data.MPUnlock(1);
  return sum;
}

void SongOwnIteration(benchmark::State& state) {
  Song song(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(SongIteration(song.doc));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ThroughSongData(benchmark::State& state) {
  Song song(static_cast<int>(state.range(0)));
  if (SongDataWalk(*song.data) != SongIteration(song.doc)) state.SkipWithError("sums differ");
  for (auto _ : state) benchmark::DoNotOptimize(SongDataWalk(*song.data));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(ThroughSongData)->Name("SongWalk/ours")->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(SongOwnIteration)->Name("SongWalk/floor:song-lists")->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
