// The arrangement analysis of a 3-minute song (90 measures of 4/4 at 120 beats per minute, a
// melody of eighths and quarters in verses and choruses), stage by stage and as a whole job.
// Each benchmark reports the song's playing time beside the stage's time; no other
// implementation of the stages exists to set beside them, so the figures stand alone.
#include "plugins/arranger/analysis/CAaEngine.h"
#include "plugins/arranger/tests/ArrangerSong.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace arranger;

constexpr int kMeasures = 90;
constexpr double kSongSeconds = kMeasures * 4 * 0.5;

struct MelodyNote {
  int start;
  int pitch;
  int length;
};

std::vector<MelodyNote> Melody() {
  static constexpr int kVerse[8] = {67, 69, 71, 72, 74, 72, 71, 69};
  static constexpr int kChorus[8] = {74, 76, 78, 79, 78, 76, 74, 71};
  std::vector<MelodyNote> notes;
  for (int m = 0; m < kMeasures; ++m) {
    const int* tune = (m / 8) % 2 ? kChorus : kVerse;
    const bool phraseEnd = m % 4 == 3;
    for (int i = 0; i < (phraseEnd ? 2 : 8); ++i) {
      const int length = phraseEnd ? 1920 : 480;
      notes.push_back({m * 3840 + i * length, tune[(i + m) % 8] - (m % 3), length - 40});
    }
  }
  return notes;
}

struct ThreeMinuteSong {
  ThreeMinuteSong() {
    const DWORD block = song.AddBlock(0, kMeasures * 3840);
    for (const MelodyNote& note : Melody()) song.AddNote(block, note.start, note.pitch, note.length);
    song.SelectMelody({block});
  }
  arrangertest::ArrangerSong song;
};

ThreeMinuteSong& Song() {
  static ThreeMinuteSong song;
  return song;
}

/// An engine that has run every stage before `stage`; `stage` itself runs in the loop.
enum class Stage { Read, Keys, Scenes, ChordTones, Chords, Assignment };

void RunUpTo(CAaEngine& e, Stage stage) {
  e.DoReadBlockData();
  if (stage == Stage::Read) return;
  e.DoKeySignatureRead();
  e.DoKeyKadra();
  if (stage == Stage::Keys) return;
  e.DoSceneKadra();
  if (stage == Stage::Scenes) return;
  e.DoChdRhythmNoteDetect();
  if (stage == Stage::ChordTones) return;
  e.DoChdDetect();
  if (stage == Stage::Chords) return;
  e.DoAutoAssign();
}

void BM_ArrangerStage(benchmark::State& state) {
  const auto stage = static_cast<Stage>(state.range(0));
  AA_INFO options;
  options.values[AA_INFO::kDetectionMode] = static_cast<std::int32_t>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<CAaEngine>(&Song().song.editor, &options);
    if (stage != Stage::Read) RunUpTo(*engine, static_cast<Stage>(static_cast<int>(stage) - 1));
    state.ResumeTiming();
    switch (stage) {
      case Stage::Read: engine->DoReadBlockData(); break;
      case Stage::Keys: engine->DoKeySignatureRead(); engine->DoKeyKadra(); break;
      case Stage::Scenes: engine->DoSceneKadra(); break;
      case Stage::ChordTones: engine->DoChdRhythmNoteDetect(); break;
      case Stage::Chords: engine->DoChdDetect(); break;
      case Stage::Assignment: engine->DoAutoAssign(); break;
    }
    benchmark::DoNotOptimize(engine.get());
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["song_seconds"] = kSongSeconds;
}

void BM_ArrangerWholeJob(benchmark::State& state) {
  AA_INFO options;
  options.values[AA_INFO::kDetectionMode] = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) {
    CAaEngine engine(&Song().song.editor, &options);
    RunUpTo(engine, Stage::Assignment);
    benchmark::DoNotOptimize(engine.GetAsgnPtr());
  }
  state.counters["song_seconds"] = kSongSeconds;
}

// Stages: 0 read and quantise, 1 keys, 2 scenes, 3 chord rhythm and tones, 4 chord detection,
// 5 assignment; second argument the detection mode.
void StagesAndModes(benchmark::internal::Benchmark* b) {
  b->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 6}});
}
void DetectionModes(benchmark::internal::Benchmark* b) { b->Arg(0)->Arg(1)->Arg(6); }

} // namespace

// Every iteration of a stage first runs the stages before it untimed (the chord tones alone take
// a quarter of a second), so a stage is timed over 20 iterations rather than for the default
// half second.
BENCHMARK(BM_ArrangerStage)->Name("ArrangerStage/ours")->Apply(StagesAndModes)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrangerWholeJob)->Name("ArrangerWholeJob/ours")->Apply(DetectionModes)->Unit(benchmark::kMillisecond);
