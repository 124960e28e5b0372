// The block pane's hit test on a track of 1,000, 10,000 and 100,000 blocks, hitting the first,
// the middle and the last block (the walk goes from the last block backwards), beside the floor:
// the same backward scan over a plain array of the blocks' starts and ends.
#include "song/CVelmoDoc.h"
#include "views/model/BlockEdits.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kBlockTicks = 960;
constexpr int kBlockGap = 10;

/// A song of one track of `blocks` blocks, made once per size.
song::CVelmoDoc& Song(int blocks) {
  static std::map<int, std::unique_ptr<song::CVelmoDoc>> songs;
  std::unique_ptr<song::CVelmoDoc>& doc = songs[blocks];
  if (doc) return *doc;
  doc = std::make_unique<song::CVelmoDoc>();
  song::SongLockHold hold(doc->Lock(), song::CSongLock::Exclusive);
  doc->DeleteAllTracks(false);
  doc->BeginUndo("Setup");
  song::SongTrackInfo track;
  track.index = 1;
  const song::Position t = doc->InsertTrack(track, true, 0);
  for (int i = 0; i < blocks; ++i) {
    song::SongBlockInfo info;
    info.start = i * kBlockTicks;
    info.end = info.start + kBlockTicks - kBlockGap;
    doc->InsertBlock(t, info, true, 0);
  }
  doc->EndUndo(true);
  doc->ClearUndoHistory();
  return *doc;
}

std::int32_t HitTick(const benchmark::State& state) {
  return static_cast<std::int32_t>(state.range(1)) * kBlockTicks + kBlockTicks / 2;
}

void HitTest(benchmark::State& state) {
  song::CVelmoDoc& doc = Song(static_cast<int>(state.range(0)));
  const song::Position track = doc.FindTrackPosition(1);
  const std::int32_t tick = HitTick(state);
  for (auto _ : state) {
    auto hit = views::HitTestBlocks(doc, track, tick, 384, true);
    benchmark::DoNotOptimize(hit);
  }
}

struct PlainBlock {
  std::int32_t start, end;
};
struct PlainHit {
  std::size_t index;
  bool leftEdge, rightEdge;
};

/// The floor: the blocks from the last backwards until one holds the tick, then its edge zone.
std::optional<PlainHit> ScanBackwards(const std::vector<PlainBlock>& blocks, std::int32_t tick,
                                      std::int32_t edgeTicks) {
  for (std::size_t i = blocks.size(); i-- > 0;) {
    const PlainBlock& b = blocks[i];
    if (b.start <= tick && tick <= b.end)
      return PlainHit{i, tick < b.start + edgeTicks, b.end < tick + edgeTicks};
  }
  return std::nullopt;
}

void PlainScan(benchmark::State& state) {
  std::vector<PlainBlock> blocks;
  for (int i = 0; i < state.range(0); ++i) blocks.push_back({i * kBlockTicks, (i + 1) * kBlockTicks - kBlockGap});
  const std::int32_t tick = HitTick(state);
  for (auto _ : state) {
    benchmark::DoNotOptimize(blocks.data());
    auto hit = ScanBackwards(blocks, tick, 384);
    benchmark::DoNotOptimize(hit);
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"blocks", "block"});
  for (const int blocks : {1000, 10000, 100000})
    for (const int block : {0, blocks / 2, blocks - 1}) b->Args({blocks, block});
}

} // namespace

BENCHMARK(HitTest)->Name("BlockHit/ours")->Apply(Sizes);
BENCHMARK(PlainScan)->Name("BlockHit/floor:backward-scan")->Apply(Sizes);
