// Song model timings: tick to reference-time conversion against tempo maps of growing size (the
// search is logarithmic in the number of entries) and event insertion into a 100,000-event song.
#include "song/CVelmoDoc.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using namespace song;

namespace {

/// A song whose master block holds `tempi` tempo changes, one per quarter note.
void FillTempoMap(CVelmoDoc& doc, int tempi) {
  CBlock* master = doc.GetMasterBlock();
  for (int i = 1; i < tempi; ++i) {
    std::uint8_t bytes[4] = {0x51, 0x07, static_cast<std::uint8_t>(0xA1 + i % 7), 0x20};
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
BENCHMARK(BM_TickToRefTime)->Arg(10)->Arg(1000)->Arg(100000);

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
BENCHMARK(BM_RefTimeToTick)->Arg(10)->Arg(1000)->Arg(100000);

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
BENCHMARK(BM_InsertEvents)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
