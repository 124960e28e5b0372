// Walking every event of a 100,000-event song (10 tracks of 10 blocks of 1,000 note-ons)
// through the player's IMPSongData (tracks, blocks, events by cursor, each event converted to
// a player event) beside the song's own iteration over its lists reading each event's record.
// Both read the same events under a shared hold of the song; the song is built once, before
// timing (warm). The ratio is the counter "ratio_to_song" on the IMPSongData row.
#include "pluginhost/CPluginManager.h"
#include "pluginhost/tests/SongFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

struct Song {
  Song() {
    pluginhosttest::FillSong(doc, 10, 10, 1000);
    manager.QueryInterface(IMPSongData::kIid, data.PutVoid());
  }
  song::CVelmoDoc doc;
  pluginhost::CPluginManager manager{&doc, 0};
  com::ComPtr<IMPSongData> data;
};

Song& TheSong() {
  static Song song;
  return song;
}

double g_songSeconds = 0;

template <class Walk>
double Measure(benchmark::State& state, Walk walk) {
  const auto start = std::chrono::steady_clock::now();
  std::int64_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(walk());
    ++n;
  }
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  return n ? spent.count() / static_cast<double>(n) : 0;
}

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
  Song& song = TheSong();
  g_songSeconds = Measure(state, [&] { return SongIteration(song.doc); });
  state.counters["events"] = 100000;
}

void ThroughSongData(benchmark::State& state) {
  Song& song = TheSong();
  if (SongDataWalk(*song.data) != SongIteration(song.doc)) state.SkipWithError("sums differ");
  const double seconds = Measure(state, [&] { return SongDataWalk(*song.data); });
  if (g_songSeconds > 0) state.counters["ratio_to_song"] = seconds / g_songSeconds;
  state.counters["events"] = 100000;
}

} // namespace

BENCHMARK(SongOwnIteration)->Unit(benchmark::kMillisecond);
BENCHMARK(ThroughSongData)->Unit(benchmark::kMillisecond);
