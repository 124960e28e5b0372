// How close Sonarch comes to libfluidsynth on the soundfont its voice data is made from: a
// song of one note per General MIDI melodic program (key 60, 1 s) and the kit's kick, snare
// and closed hi-hat, rendered by both without reverb and chorus. Prints per note the level
// difference and the difference of the 4-16 kHz share (Sonarch minus FluidSynth, dB) and
// counts the notes within 3 dB on both.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "synth/sonarch/tests/GmMatchKit.h"

namespace {

using sonarch::test::GmProbe;

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

std::vector<GmProbe> Probes() {
  std::vector<GmProbe> probes;
  for (int p = 0; p < 128; ++p) probes.push_back({p, 60, false});
  for (int key : {36, 38, 42}) probes.push_back({0, key, true});
  return probes;
}

void BM_GmMatch(benchmark::State& state) {
  const std::string vst = std::string(ZOLM_BIN_DIR) + "/vst";
  if (!Exists(vst + "/sonarchbinp1.tbl") || !Exists(sonarch::test::kGmSoundFont)) {
    state.SkipWithError("needs the voice data and FluidR3_GM.sf2");
    return;
  }
  const auto probes = Probes();
  const sonarch::test::GmSongShape shape;
  const auto song = sonarch::test::GmProbeSong(probes, shape);
  const int64_t frames = shape.Frames(probes.size());
  std::vector<float> ours, theirs;
  for (auto _ : state) {
    sonarch::test::Host host(vst + "/Sonarch.so");
    if (!host.Ok()) {
      state.SkipWithError("Sonarch did not load");
      return;
    }
    ours = host.Render(song, frames - song.back().frame);
    theirs = sonarch::test::RenderWithFluidSynth(song, frames);
  }
  if (theirs.empty()) {
    state.SkipWithError("libfluidsynth could not load the soundfont");
    return;
  }
  int within = 0;
  double worstLevel = 0, worstShare = 0;
  std::printf("%-10s %10s %10s\n", "note", "level dB", "4-16k dB");
  for (size_t i = 0; i < probes.size(); ++i) {
    const auto a = sonarch::test::MeasureSlot(ours, i, shape);
    const auto b = sonarch::test::MeasureSlot(theirs, i, shape);
    const double level = a.levelDb - b.levelDb, share = a.highShareDb - b.highShareDb;
    const std::string name = probes[i].drum ? "drum " + std::to_string(probes[i].key)
                                            : "prog " + std::to_string(probes[i].program);
    std::printf("%-10s %10.1f %10.1f\n", name.c_str(), level, share);
    if (std::abs(level) <= 3 && std::abs(share) <= 3) ++within;
    worstLevel = std::max(worstLevel, std::abs(level));
    worstShare = std::max(worstShare, std::abs(share));
  }
  state.counters["notes"] = static_cast<double>(probes.size());
  state.counters["within_3dB"] = within;
  state.counters["worst_level_dB"] = worstLevel;
  state.counters["worst_share_dB"] = worstShare;
}

}  // namespace

BENCHMARK(BM_GmMatch)->Iterations(1)->Unit(benchmark::kMillisecond);
