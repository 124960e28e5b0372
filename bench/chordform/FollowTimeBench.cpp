// FollowTime in a song of 1,000 to 100,000 chords, one a measure, with a key change every 100
// chords, read through the fake player (warm: the song is scanned once before timing). The
// floor of each holds the chords' and keys' times in plain vectors: per tick it steps an index
// forward, after the jump back it finds the chord and key in force by binary search.
//   PerTick: the position moves by one 50 ms transport tick (96 ticks at 120 quarter notes a
//            minute) per call, through the whole song and round again.
//   AfterJumpBack: from the last chord back to the middle of the song; the model reads the
//            chord block from the last place it kept before the position (one every 64
//            chords), the floor finds the chord in its vector.
#include "plugins/chordform/ChordFormModel.h"
#include "plugins/chordform/tests/FakeChordPlayer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr std::int64_t kMeasure = 3840;
constexpr std::int64_t kTickStep = 96;

com::ComPtr<chordformtest::FakeChordPlayer> ChordSong(int chords) {
  auto player = com::MakeObject<chordformtest::FakeChordPlayer>();
  const std::uint8_t roots[] = {0x31, 0x35, 0x36, 0x34, 0x32, 0x33, 0x37};
  for (int i = 0; i < chords; ++i) {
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
  const int chords = static_cast<int>(state.range(0));
  auto player = ChordSong(chords);
  chordform::ChordFormModel model;
  Connect(model, *player);
  const std::int64_t songEnd = chords * kMeasure;
  for (auto _ : state) {
    player->positionTicks = (player->positionTicks + kTickStep) % songEnd;
    model.FollowTime();
    model.State().PrepareDisplay();
    model.State().ClearDirty();
    benchmark::DoNotOptimize(model.State().Now().time);
  }
}

void BM_FollowTimeAfterJumpBack(benchmark::State& state) {
  const int chords = static_cast<int>(state.range(0));
  auto player = ChordSong(chords);
  chordform::ChordFormModel model;
  Connect(model, *player);
  for (auto _ : state) {
    state.PauseTiming();
    player->positionTicks = (chords - 1) * kMeasure + 100;
    model.FollowTime();
    state.ResumeTiming();
    player->positionTicks = chords / 2 * kMeasure + 100;
    model.FollowTime();
    model.State().PrepareDisplay();
    benchmark::DoNotOptimize(model.State().Now().time);
  }
}

/// The song's chord and key times, as a floor reads them.
struct PlainSong {
  explicit PlainSong(int chords) {
    for (int i = 0; i < chords; ++i) {
      if (i % 100 == 0) keys.push_back(i * kMeasure);
      times.push_back(i * kMeasure);
    }
  }
  /// The index of the last time at or before `position` (0 before the first).
  static std::size_t InForce(const std::vector<std::int64_t>& times, std::int64_t position) {
    const auto after = std::upper_bound(times.begin(), times.end(), position);
    return after == times.begin() ? 0 : static_cast<std::size_t>(after - times.begin() - 1);
  }
  std::vector<std::int64_t> times, keys;
};

void PerTickFloor(benchmark::State& state) {
  const PlainSong song(static_cast<int>(state.range(0)));
  const std::int64_t songEnd = static_cast<std::int64_t>(song.times.size()) * kMeasure;
  std::int64_t position = 0;
  std::size_t chord = 0, key = 0;
  for (auto _ : state) {
    position = (position + kTickStep) % songEnd;
    if (position < kTickStep) chord = key = 0;
    while (chord + 1 < song.times.size() && song.times[chord + 1] <= position) ++chord;
    while (key + 1 < song.keys.size() && song.keys[key + 1] <= position) ++key;
    benchmark::DoNotOptimize(song.times[chord] + song.keys[key]);
  }
}

void AfterJumpBackFloor(benchmark::State& state) {
  const PlainSong song(static_cast<int>(state.range(0)));
  const std::int64_t position = static_cast<std::int64_t>(song.times.size()) / 2 * kMeasure + 100;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PlainSong::InForce(song.times, position));
    benchmark::DoNotOptimize(PlainSong::InForce(song.keys, position));
  }
}

} // namespace

BENCHMARK(BM_FollowTimePerTick)->Name("FollowTimePerTick/ours")->RangeMultiplier(10)->Range(1000, 100000);
BENCHMARK(PerTickFloor)->Name("FollowTimePerTick/floor:index-step")->RangeMultiplier(10)->Range(1000, 100000);
BENCHMARK(BM_FollowTimeAfterJumpBack)->Name("FollowTimeAfterJumpBack/ours")->RangeMultiplier(10)->Range(1000, 100000);
BENCHMARK(AfterJumpBackFloor)->Name("FollowTimeAfterJumpBack/floor:binary-search")->RangeMultiplier(10)->Range(1000, 100000);
