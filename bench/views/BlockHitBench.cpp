// The block pane's hit test on a track of 10,000 blocks, hitting the first, the middle and
// the last block (the walk goes from the last block backwards).
#include "song/CVelmoDoc.h"
#include "views/model/BlockEdits.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kBlocks = 10000;
constexpr int kBlockTicks = 960;

song::CVelmoDoc& Song() {
  static song::CVelmoDoc doc;
  static const bool made = [] {
    song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
    doc.DeleteAllTracks(false);
    doc.BeginUndo("Setup");
    song::SongTrackInfo track;
    track.index = 1;
    const song::Position t = doc.InsertTrack(track, true, 0);
    for (int i = 0; i < kBlocks; ++i) {
      song::SongBlockInfo info;
      info.start = i * kBlockTicks;
      info.end = info.start + kBlockTicks - 10;
      doc.InsertBlock(t, info, true, 0);
    }
    doc.EndUndo(true);
    doc.ClearUndoHistory();
    return true;
  }();
  (void)made;
  return doc;
}

void BM_HitTest(benchmark::State& state) {
  song::CVelmoDoc& doc = Song();
  const song::Position track = doc.FindTrackPosition(1);
  const std::int32_t tick = static_cast<std::int32_t>(state.range(0)) * kBlockTicks + kBlockTicks / 2;
  for (auto _ : state) {
    auto hit = views::HitTestBlocks(doc, track, tick, 384, true);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_HitTest)->Arg(0)->Arg(kBlocks / 2)->Arg(kBlocks - 1)->ArgNames({"block"});

} // namespace
