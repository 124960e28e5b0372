// How close Sonarch comes to libfluidsynth on the soundfont its voice data is made from: a
// song of one note per General MIDI melodic program (1 s, at the key the benchmark's argument
// names: middle C, and the octaves and fifths around it that the converter's zone choice
// weighs less) and the kit's kick, snare and closed hi-hat, rendered by both without reverb
// and chorus. Each side renders cold: the iteration loads the module (and its voice data) and
// the soundfont afresh. GmMatch/ours times Sonarch's load and render (and renders FluidSynth's
// side untimed for the comparison); GmMatch/peer:libfluidsynth times libfluidsynth's. Prints per note the level difference and the difference of the
// 4-16 kHz share (Sonarch minus FluidSynth, dB) and counts the notes that FluidSynth sounds
// and those of them within 3 dB on both (and within 6 dB, the test's bound).
// GmMatch/as_played plays the 128 programs at keys 48, 60 and 72 at velocities 100 and 60 as
// users hear them: the reverb and chorus on in both (FluidSynth's as its command renders a
// file, the sends at their power-on values), the brightness measured in a sharp 4-16 kHz band;
// it counts the notes within 3 dB in level and, apart, those within 3 dB in brightness.
// ZOLM_GM_TRACE=6,34,95 also prints those programs' notes in 0.1-s parts, both sides' level
// and 4-16 kHz share and their differences: where over the note the two part.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/PeerRatios.h"
#include "synth/sonarch/tests/GmMatchKit.h"

namespace {

using sonarch::test::GmProbe;

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// A program without a zone at the key is silent in FluidSynth (contrabass at middle C).
constexpr double kSilentDb = -60.0;

std::vector<GmProbe> Probes(int key) {
  std::vector<GmProbe> probes;
  for (int p = 0; p < 128; ++p) probes.push_back({p, key, false});
  for (int key : {36, 38, 42}) probes.push_back({0, key, true});
  return probes;
}

// The programs that ZOLM_GM_TRACE lists (comma-separated numbers).
std::set<int> TracedPrograms() {
  std::set<int> programs;
  const char* list = std::getenv("ZOLM_GM_TRACE");
  std::istringstream in(list != nullptr ? list : "");
  for (std::string item; std::getline(in, item, ',');) {
    if (!item.empty()) programs.insert(std::atoi(item.c_str()));
  }
  return programs;
}

// Prints slot `slot` of both renderings in parts of 0.1 s.
void PrintTrace(const std::vector<float>& ours, const std::vector<float>& theirs, size_t slot,
                const sonarch::test::GmSongShape& shape) {
  constexpr int64_t kPart = 4410;
  std::printf("  %5s %16s %16s %16s\n", "s", "Sonarch", "FluidSynth", "difference");
  for (int64_t at = shape.SlotStart(slot); at + kPart <= shape.SlotStart(slot + 1); at += kPart) {
    const auto from = static_cast<size_t>(at), to = static_cast<size_t>(at + kPart);
    const auto a = sonarch::test::MeasureFrames(ours, from, to), b = sonarch::test::MeasureFrames(theirs, from, to);
    std::printf("  %5.1f %8.1f %7.1f %8.1f %7.1f %8.1f %7.1f\n", static_cast<double>(at - shape.SlotStart(slot)) / 44100,
                a.levelDb, a.highShareDb, b.levelDb, b.highShareDb, a.levelDb - b.levelDb, a.highShareDb - b.highShareDb);
  }
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

const std::string& VstFolder() {
  static const std::string folder = std::string(ZOLM_BIN_DIR) + "/vst";
  return folder;
}

bool Ready(benchmark::State& state) {
  if (Exists(VstFolder() + "/sonarchbinp1.tbl") && Exists(sonarch::test::kGmSoundFont)) return true;
  state.SkipWithError("needs the voice data and FluidR3_GM.sf2");
  return false;
}

// libfluidsynth's side alone: the soundfont loaded and the probe song rendered.
void BM_GmMatchFluidSynth(benchmark::State& state) {
  if (!Ready(state)) return;
  const auto probes = Probes(static_cast<int>(state.range(0)));
  const sonarch::test::GmSongShape shape;
  const auto song = sonarch::test::GmProbeSong(probes, shape);
  const int64_t frames = shape.Frames(probes.size());
  for (auto _ : state) {
    const auto start = Clock::now();
    const std::vector<float> theirs = sonarch::test::RenderWithFluidSynth(song, frames);
    state.SetIterationTime(SecondsSince(start));
    if (theirs.empty()) return state.SkipWithError("libfluidsynth could not load the soundfont");
  }
}

void BM_GmMatch(benchmark::State& state) {
  if (!Ready(state)) return;
  const std::string& vst = VstFolder();
  const int key = static_cast<int>(state.range(0));
  const auto probes = Probes(key);
  const sonarch::test::GmSongShape shape;
  const auto song = sonarch::test::GmProbeSong(probes, shape);
  const int64_t frames = shape.Frames(probes.size());
  std::vector<float> ours, theirs;
  for (auto _ : state) {
    const auto start = Clock::now();
    sonarch::test::Host host(vst + "/Sonarch.so");
    if (!host.Ok()) {
      state.SkipWithError("Sonarch did not load");
      return;
    }
    ours = host.Render(song, frames - song.back().frame);
    state.SetIterationTime(SecondsSince(start));
    theirs = sonarch::test::RenderWithFluidSynth(song, frames);
  }
  if (theirs.empty()) {
    state.SkipWithError("libfluidsynth could not load the soundfont");
    return;
  }
  const std::set<int> traced = TracedPrograms();
  int sounding = 0, within = 0, within6 = 0;
  double worstLevel = 0, worstShare = 0;
  std::printf("key %d\n%-10s %10s %10s\n", key, "note", "level dB", "4-16k dB");
  for (size_t i = 0; i < probes.size(); ++i) {
    const auto a = sonarch::test::MeasureSlot(ours, i, shape);
    const auto b = sonarch::test::MeasureSlot(theirs, i, shape);
    const double level = a.levelDb - b.levelDb, share = a.highShareDb - b.highShareDb;
    const std::string name = probes[i].drum ? "drum " + std::to_string(probes[i].key)
                                            : "prog " + std::to_string(probes[i].program);
    const bool silent = b.levelDb < kSilentDb;
    std::printf("%-10s %10.1f %10.1f%s\n", name.c_str(), level, share, silent ? "  FluidSynth silent" : "");
    if (!probes[i].drum && traced.count(probes[i].program) != 0) PrintTrace(ours, theirs, i, shape);
    if (silent) continue;
    ++sounding;
    if (std::abs(level) <= 3 && std::abs(share) <= 3) ++within;
    if (std::abs(level) <= 6 && std::abs(share) <= 6) ++within6;
    worstLevel = std::max(worstLevel, std::abs(level));
    worstShare = std::max(worstShare, std::abs(share));
  }
  state.counters["notes"] = static_cast<double>(probes.size());
  state.counters["sounding"] = sounding;
  state.counters["within_3dB"] = within;
  state.counters["within_6dB"] = within6;
  state.counters["worst_level_dB"] = worstLevel;
  state.counters["worst_share_dB"] = worstShare;
}

// Every program at keys 48, 60 and 72 at velocities 100 and 60, with the effects on and the
// sharp band.
void BM_GmMatchAsPlayed(benchmark::State& state) {
  if (!Ready(state)) return;
  std::vector<GmProbe> probes;
  for (const int velocity : {100, 60}) {
    for (const int key : {48, 60, 72}) {
      for (int p = 0; p < 128; ++p) probes.push_back({p, key, false, velocity});
    }
  }
  const sonarch::test::GmSongShape shape;
  const sonarch::test::GmPlayForm form{.effects = true};
  const auto song = sonarch::test::GmProbeSong(probes, shape, form);
  const int64_t frames = shape.Frames(probes.size());
  std::vector<float> ours, theirs;
  for (auto _ : state) {
    const auto start = Clock::now();
    sonarch::test::Host host(VstFolder() + "/Sonarch.so");
    if (!host.Ok()) return state.SkipWithError("Sonarch did not load");
    ours = host.Render(song, frames - song.back().frame);
    state.SetIterationTime(SecondsSince(start));
    theirs = sonarch::test::RenderWithFluidSynth(song, frames, form);
  }
  if (theirs.empty()) return state.SkipWithError("libfluidsynth could not load the soundfont");
  const std::set<int> traced = TracedPrograms();
  int sounding = 0, level3 = 0, share3 = 0, both3 = 0;
  std::printf("as played\n%-16s %10s %10s\n", "note", "level dB", "4-16k dB");
  for (size_t i = 0; i < probes.size(); ++i) {
    const auto a = sonarch::test::MeasureSlot(ours, i, shape, sonarch::test::GmBand::sharp);
    const auto b = sonarch::test::MeasureSlot(theirs, i, shape, sonarch::test::GmBand::sharp);
    const double level = a.levelDb - b.levelDb, share = a.highShareDb - b.highShareDb;
    const bool silent = b.levelDb < kSilentDb;
    std::printf("prog %3d %2d/%3d %10.1f %10.1f%s\n", probes[i].program, probes[i].key, probes[i].velocity, level,
                share, silent ? "  FluidSynth silent" : "");
    if (traced.count(probes[i].program) != 0) PrintTrace(ours, theirs, i, shape);
    if (silent) continue;
    ++sounding;
    level3 += std::abs(level) <= 3 ? 1 : 0;
    share3 += std::abs(share) <= 3 ? 1 : 0;
    both3 += std::abs(level) <= 3 && std::abs(share) <= 3 ? 1 : 0;
  }
  state.counters["sounding"] = sounding;
  state.counters["level_within_3dB"] = level3;
  state.counters["share_within_3dB"] = share3;
  state.counters["within_3dB"] = both3;
}

}  // namespace

void Keys(benchmark::internal::Benchmark* b) {
  b->ArgName("key")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
  for (const int key : {60, 36, 48, 55, 67, 72, 84}) b->Arg(key);
}

BENCHMARK(BM_GmMatch)->Name("GmMatch/ours")->Apply(Keys);
BENCHMARK(BM_GmMatchFluidSynth)->Name("GmMatch/peer:libfluidsynth")->Apply(Keys);
BENCHMARK(BM_GmMatchAsPlayed)
    ->Name("GmMatch/as_played")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::RunWithPeerRatios(argc, argv); }
