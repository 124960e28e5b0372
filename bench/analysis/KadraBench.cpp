// Analysis time of a 5-minute song: 2,000 melody notes at 120 beats per minute in 4/4.

#include "analysis/Kadra.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// A song of verses and choruses with a little variation per pass, phrase-ending long notes
// and a rest between sections, 2,000 notes over 600 beats (5 minutes at 120 bpm).
std::vector<KadraInputNote> FiveMinuteSong(std::int32_t ticksPerBeat) {
  const std::int32_t verse[] = {60, 62, 64, 65, 67, 65, 64, 62, 60, 64, 67, 72, 71, 69, 67, 65};
  const std::int32_t chorus[] = {72, 71, 69, 67, 69, 71, 72, 74, 76, 74, 72, 71, 69, 67, 65, 64};
  std::vector<KadraInputNote> notes;
  std::int32_t pass = 0;
  std::int64_t ticks = 0;
  const std::int64_t songTicks = 600LL * ticksPerBeat;
  while (static_cast<std::int32_t>(notes.size()) < 2000) {
    const std::int32_t* tune = (pass / 2) % 2 == 0 ? verse : chorus;
    const std::int32_t lift = (pass % 3) * 2;
    for (std::int32_t i = 0; i < 16 && notes.size() < 2000; ++i) {
      const bool phraseEnd = i % 8 == 7;
      const std::int32_t length = phraseEnd ? ticksPerBeat : ticksPerBeat / 4;
      notes.push_back({tune[i] + lift, length, -1});
      ticks += length;
    }
    ++pass;
    if (pass % 8 == 0 && notes.size() < 2000) {
      notes.push_back({KADRA_REST_PITCH, 4 * ticksPerBeat, -1});
      ticks += 4 * ticksPerBeat;
    }
  }
  // Spread the notes over five minutes: the last note holds to the end.
  if (ticks < songTicks) notes.back().length += static_cast<std::int32_t>(songTicks - ticks);
  return notes;
}

void BM_AnalyseFiveMinuteSong(benchmark::State& state) {
  const std::int32_t ticksPerBeat = 480;
  const std::vector<KadraInputNote> notes = FiveMinuteSong(ticksPerBeat);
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
BENCHMARK(BM_AnalyseFiveMinuteSong)->Unit(benchmark::kMillisecond);

} // namespace
