// Analysis time of a song of 1,000 to 10,000 melody notes (2,000 notes: a 5-minute song at
// 120 beats per minute in 4/4), at three sizes so that its growth shows. No other
// implementation of the analysis exists to set beside it, and a single read of the notes does
// none of its work, so the figures stand alone.

#include "analysis/Kadra.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::int32_t kTicksPerBeat = 480;

// A song of verses and choruses with a little variation per pass, phrase-ending long notes
// and a rest between sections, `count` notes over 0.3 beats a note (2,000 notes: 600 beats,
// 5 minutes at 120 bpm).
std::vector<KadraInputNote> Song(std::size_t count, std::int32_t ticksPerBeat) {
  const std::int32_t verse[] = {60, 62, 64, 65, 67, 65, 64, 62, 60, 64, 67, 72, 71, 69, 67, 65};
  const std::int32_t chorus[] = {72, 71, 69, 67, 69, 71, 72, 74, 76, 74, 72, 71, 69, 67, 65, 64};
  std::vector<KadraInputNote> notes;
  std::int32_t pass = 0;
  std::int64_t ticks = 0;
  const std::int64_t songTicks = static_cast<std::int64_t>(count) * 3 / 10 * ticksPerBeat;
  while (notes.size() < count) {
    const std::int32_t* tune = (pass / 2) % 2 == 0 ? verse : chorus;
    const std::int32_t lift = (pass % 3) * 2;
    for (std::int32_t i = 0; i < 16 && notes.size() < count; ++i) {
      const bool phraseEnd = i % 8 == 7;
      const std::int32_t length = phraseEnd ? ticksPerBeat : ticksPerBeat / 4;
      notes.push_back({tune[i] + lift, length, -1});
      ticks += length;
    }
    ++pass;
    if (pass % 8 == 0 && notes.size() < count) {
      notes.push_back({KADRA_REST_PITCH, 4 * ticksPerBeat, -1});
      ticks += 4 * ticksPerBeat;
    }
  }
  // Spread the notes over the song: the last note holds to the end.
  if (ticks < songTicks) notes.back().length += static_cast<std::int32_t>(songTicks - ticks);
  return notes;
}

void BM_AnalyseSong(benchmark::State& state) {
  const std::int32_t ticksPerBeat = kTicksPerBeat;
  const std::vector<KadraInputNote> notes = Song(static_cast<std::size_t>(state.range(0)), ticksPerBeat);
  std::int64_t total = 0;
  for (const KadraInputNote& note : notes) total += note.length;
  KadraInput input{};
  input.notes = notes.data();
  input.noteCount = static_cast<std::int32_t>(notes.size());
  input.noteCapacity = input.noteCount + 10;
  input.sectionTicks = static_cast<std::int32_t>(total);
  input.beatsPerMeasure = 4;
  input.ticksPerBeat = ticksPerBeat;
  input.reserved = 1;
  input.mainSectionCount = 4;
  for (auto _ : state) {
    KadraResult result{};
    KadraStatus status{};
    if (KadraforAA(&input, &result, &status) != 1) state.SkipWithError("analysis failed");
    benchmark::DoNotOptimize(result.sceneCount);
    KadraforAA_free(&result);
  }
}
BENCHMARK(BM_AnalyseSong)->Name("AnalyseSong/ours")->Arg(1000)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
