// Song model timings, each beside its floor (a bare loop over plain arrays doing only the
// necessary work): tick to reference-time conversion and back against tempo maps of 10, 1,000
// and 100,000 entries (the floor: a binary search of a sorted array of the same entries and
// the same arithmetic), and the insertion of 1,000, 10,000 and 100,000 notes in blocks of
// 1,000 into a song (the floor: the same notes inserted in time order into one array a block).
#include "bench/PeerRatios.h"
#include "song/CVelmoDoc.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

using namespace song;

namespace {

/// The microseconds per quarter of the song's `index`th tempo change.
std::uint32_t TempoOf(int index) {
  return index == 0 ? 500000u : 0x070020u | static_cast<std::uint32_t>(0xA1 + index % 7) << 8;
}

/// A song whose master block holds `tempi` tempo changes, one per quarter note.
void FillTempoMap(CVelmoDoc& doc, int tempi) {
  CBlock* master = doc.GetMasterBlock();
  for (int i = 1; i < tempi; ++i) {
    const std::uint32_t tempo = TempoOf(i);
    std::uint8_t bytes[4] = {0x51, static_cast<std::uint8_t>(tempo >> 16), static_cast<std::uint8_t>(tempo >> 8),
                             static_cast<std::uint8_t>(tempo)};
    SongEventData e;
    e.type = MPMETA;
    e.time = i * 960;
    e.longSize = 4;
    e.longData = bytes;
    auto event = NewSongEvent();
    event->SetData(e, false);
    master->InsertEventSorted(std::move(event));
  }
  doc.ApplyTempoMode();
}

/// Inserts `count` notes in blocks of 1000 on track 1, inside one undo step.
void FillEvents(CVelmoDoc& doc, int count) {
  const Position track = doc.FindTrackPosition(1);
  doc.BeginUndo("Insert");
  Position block = nullptr;
  for (int i = 0; i < count; ++i) {
    if (i % 1000 == 0) {
      SongBlockInfo info;
      info.start = (i / 1000) * 1000 * 120;
      info.end = info.start + 1000 * 120;
      block = doc.InsertBlock(track, info, true, 0);
    }
    SongEventData note;
    note.type = MPNOTE_ON;
    note.time = (i % 1000) * 120;
    note.data[0] = static_cast<std::uint8_t>(36 + i % 48);
    note.data[1] = 100;
    note.length = 100;
    doc.InsertEvent(track, block, note, true, 0);
  }
  doc.EndUndo(true);
}

/// The floor's tempo map: the same entries in sorted arrays, the effective tempo in 100-ns
/// units per quarter.
struct PlainTempoMap {
  std::vector<std::int32_t> ticks;
  std::vector<std::int64_t> refTimes;
  std::vector<std::int64_t> perQuarter;

  PlainTempoMap(const CVelmoDoc& doc, int tempi) {
    std::int64_t ref = 0;
    for (int i = 0; i < tempi; ++i) {
      ticks.push_back(i * 960);
      refTimes.push_back(ref);
      perQuarter.push_back(std::int64_t{doc.GetEffectiveTempo(TempoOf(i))} * 10);
      ref += perQuarter.back();
    }
  }
  std::int64_t TickToRefTime(std::int32_t tick) const {
    const std::size_t i = std::upper_bound(ticks.begin(), ticks.end(), tick) - ticks.begin() - 1;
    return refTimes[i] + (std::int64_t{tick} - ticks[i]) * perQuarter[i] / 960;
  }
  std::int32_t RefTimeToTick(std::int64_t ref) const {
    const std::size_t i = std::upper_bound(refTimes.begin(), refTimes.end(), ref) - refTimes.begin() - 1;
    return static_cast<std::int32_t>(ticks[i] + (ref - refTimes[i]) * 960 / perQuarter[i]);
  }
};

/// The song and the floor's map of `tempi` entries; false when the two convert differently.
bool SameConversions(const CVelmoDoc& doc, const PlainTempoMap& plain, std::int32_t span) {
  for (std::int32_t tick = 0; tick < span; tick += 7919) {
    if (doc.TickToRefTime(tick) != plain.TickToRefTime(tick) ||
        doc.RefTimeToTick(doc.TickToRefTime(tick)) != plain.RefTimeToTick(plain.TickToRefTime(tick)))
      return false;
  }
  return true;
}

/// The floor of the two conversions over `tempi` entries: the same ticks and reference times
/// as the song's benchmarks, converted through the plain arrays.
void PlainConversion(benchmark::State& state, bool toRefTime) {
  const int tempi = static_cast<int>(state.range(0));
  CVelmoDoc doc;
  FillTempoMap(doc, tempi);
  const PlainTempoMap plain(doc, tempi);
  const std::int32_t span = tempi * 960;
  if (!SameConversions(doc, plain, span)) return state.SkipWithError("the plain map converts differently");
  if (toRefTime) {
    std::int32_t tick = 0;
    for (auto _ : state) {
      benchmark::DoNotOptimize(plain.TickToRefTime(tick));
      tick = (tick + 7919) % span;
    }
  } else {
    const std::int64_t refSpan = plain.TickToRefTime(span);
    std::int64_t ref = 0;
    for (auto _ : state) {
      benchmark::DoNotOptimize(plain.RefTimeToTick(ref));
      ref = (ref + 7919993) % refSpan;
    }
  }
}
void BM_PlainTickToRefTime(benchmark::State& state) { PlainConversion(state, true); }
void BM_PlainRefTimeToTick(benchmark::State& state) { PlainConversion(state, false); }

void BM_TickToRefTime(benchmark::State& state) {
  CVelmoDoc doc;
  FillTempoMap(doc, static_cast<int>(state.range(0)));
  FillEvents(doc, 100000);
  const std::int32_t span = static_cast<std::int32_t>(state.range(0)) * 960;
  std::int32_t tick = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(doc.TickToRefTime(tick));
    tick = (tick + 7919) % span;
  }
}
BENCHMARK(BM_TickToRefTime)->Name("TickToRefTime/ours")->ArgName("tempi")->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(BM_PlainTickToRefTime)->Name("TickToRefTime/floor:binary-search")->ArgName("tempi")->Arg(10)->Arg(1000)->Arg(100000);

void BM_RefTimeToTick(benchmark::State& state) {
  CVelmoDoc doc;
  FillTempoMap(doc, static_cast<int>(state.range(0)));
  const std::int64_t span = doc.TickToRefTime(static_cast<std::int32_t>(state.range(0)) * 960);
  std::int64_t ref = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(doc.RefTimeToTick(ref));
    ref = (ref + 7919993) % span;
  }
}
BENCHMARK(BM_RefTimeToTick)->Name("RefTimeToTick/ours")->ArgName("tempi")->Arg(10)->Arg(1000)->Arg(100000);
BENCHMARK(BM_PlainRefTimeToTick)->Name("RefTimeToTick/floor:binary-search")->ArgName("tempi")->Arg(10)->Arg(1000)->Arg(100000);

void BM_InsertEvents(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<CVelmoDoc>();
    state.ResumeTiming();
    FillEvents(*doc, static_cast<int>(state.range(0)));
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InsertEvents)->Name("InsertEvents/ours")->ArgName("notes")->Arg(1000)->Arg(10000)->Arg(100000)
    ->Unit(benchmark::kMillisecond);

struct PlainNote {
  std::int32_t time;
  std::uint8_t key, velocity;
  std::int32_t length;
};

/// The floor: every note inserted at its place in time order into its block's array.
void BM_PlainInsertEvents(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::vector<std::vector<PlainNote>> blocks;
    for (int i = 0; i < count; ++i) {
      if (i % 1000 == 0) blocks.emplace_back();
      std::vector<PlainNote>& block = blocks.back();
      const PlainNote note{(i % 1000) * 120, static_cast<std::uint8_t>(36 + i % 48), 100, 100};
      const auto at = std::upper_bound(block.begin(), block.end(), note.time,
                                       [](std::int32_t t, const PlainNote& n) { return t < n.time; });
      block.insert(at, note);
    }
    benchmark::DoNotOptimize(blocks.data());
    state.PauseTiming();
    blocks.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainInsertEvents)->Name("InsertEvents/floor:sorted-arrays")->ArgName("notes")->Arg(1000)->Arg(10000)
    ->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::RunWithPeerRatios(argc, argv); }
