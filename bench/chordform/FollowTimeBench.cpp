// FollowTime in a song of 2,000 chords, one a measure, with a key change every 100 chords,
// read through the fake player (warm: the song is scanned once before timing).
//   PerTick: the position moves by one 50 ms transport tick (96 ticks at 120 quarter notes a
//            minute) per call, through the whole song and round again.
//   AfterJumpBack: from the last chord back to the middle of the song; the model reads the
//            chord block again from its start up to the position.
#include "plugins/chordform/ChordFormModel.h"
#include "plugins/chordform/tests/FakeChordPlayer.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kChords = 2000;
constexpr std::int64_t kMeasure = 3840;
constexpr std::int64_t kTickStep = 96;

com::ComPtr<chordformtest::FakeChordPlayer> ChordSong() {
  auto player = com::MakeObject<chordformtest::FakeChordPlayer>();
  const std::uint8_t roots[] = {0x31, 0x35, 0x36, 0x34, 0x32, 0x33, 0x37};
  for (int i = 0; i < kChords; ++i) {
    const std::int64_t time = i * kMeasure;
    if (i % 100 == 0) player->events.push_back(chordformtest::KeyEvent(time, i / 100 % 7 - 3));
    player->events.push_back(chordformtest::ChordEvent(time, roots[i % 7], static_cast<std::uint8_t>(i % 34)));
  }
  return player;
}

void Connect(chordform::ChordFormModel& model, chordformtest::FakeChordPlayer& player) {
  model.Connect(&player, &player, &player, true, false, false, 0);
}

void BM_FollowTimePerTick(benchmark::State& state) {
  auto player = ChordSong();
  chordform::ChordFormModel model;
  Connect(model, *player);
  const std::int64_t songEnd = kChords * kMeasure;
  for (auto _ : state) {
    player->positionTicks = (player->positionTicks + kTickStep) % songEnd;
    model.FollowTime();
    model.State().PrepareDisplay();
    model.State().ClearDirty();
    benchmark::DoNotOptimize(model.State().Now().time);
  }
}
BENCHMARK(BM_FollowTimePerTick);

void BM_FollowTimeAfterJumpBack(benchmark::State& state) {
  auto player = ChordSong();
  chordform::ChordFormModel model;
  Connect(model, *player);
  for (auto _ : state) {
    state.PauseTiming();
    player->positionTicks = (kChords - 1) * kMeasure + 100;
    model.FollowTime();
    state.ResumeTiming();
    player->positionTicks = kChords / 2 * kMeasure + 100;
    model.FollowTime();
    model.State().PrepareDisplay();
    benchmark::DoNotOptimize(model.State().Now().time);
  }
}
BENCHMARK(BM_FollowTimeAfterJumpBack);

} // namespace
