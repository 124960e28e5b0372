// The whole instrument against FluidSynth with the soundfont its voice data comes from:
// - BM_SongSonarch / BM_SongFluidSynthCommand: the test song (made with python3-mido) rendered
//   by Sonarch through its VST 2 entry and by the `fluidsynth` command (same rate, polyphony
//   64, reverb and chorus on); BM_SongRatio times both in one run and reports their ratio;
// - BM_VoicesSonarch / BM_VoicesFluidSynth: the cost of one 128-frame block per sounding
//   voice at 32, 64 and 128 voices, with libfluidsynth and the same soundfont.
#include <benchmark/benchmark.h>
#include <fluidsynth.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "synth/sonarch/SoftSynthPlugin.h"
#include "synth/sonarch/tests/HostKit.h"

namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr int kRate = 44100;
constexpr int kBlock = 128;

std::string VstFolder() { return std::string(ZOLM_BIN_DIR) + "/vst"; }

// The test song, written once into the temporary folder.
const std::string& SongPath() {
  static const std::string path = [] {
    const std::string p = "/tmp/sonarch-bench-song.mid";
    const std::string script = std::string(ZOLM_SOURCE_DIR) + "/synth/sonarch/data/make_song.py";
    return std::system(("/usr/bin/python3 " + script + " " + p).c_str()) == 0 ? p : std::string();
  }();
  return path;
}

bool Ready(benchmark::State& state) {
  struct stat st {};
  if (stat((VstFolder() + "/sonarchbinp1.tbl").c_str(), &st) != 0 || stat(kSoundFont, &st) != 0 || SongPath().empty()) {
    state.SkipWithError("needs the voice data, FluidR3_GM.sf2 and python3-mido");
    return false;
  }
  return true;
}

double TimeSonarch() {
  const auto start = std::chrono::steady_clock::now();
  sonarch::test::Host host(VstFolder() + "/Sonarch.so");
  const auto song = sonarch::test::ReadMidiFile(SongPath(), kRate);
  benchmark::DoNotOptimize(host.Render(song, kRate / 2, 512));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double TimeFluidSynthCommand() {
  const std::string command = std::string("fluidsynth -ni -q -r 44100 -o synth.polyphony=64 -R 1 -C 1 -F /tmp/sonarch-bench-fluid.wav ") +
                              kSoundFont + " " + SongPath() + " >/dev/null 2>&1";
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SongSonarch(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) state.SetIterationTime(TimeSonarch());
}

void BM_SongFluidSynthCommand(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    const double t = TimeFluidSynthCommand();
    if (t < 0) {
      state.SkipWithError("the fluidsynth command failed (Debian fluidsynth)");
      return;
    }
    state.SetIterationTime(t);
  }
}

void BM_SongRatio(benchmark::State& state) {
  if (!Ready(state)) return;
  double sonarch = 0, fluid = 0;
  for (auto _ : state) {
    sonarch += TimeSonarch();
    const double t = TimeFluidSynthCommand();
    if (t < 0) {
      state.SkipWithError("the fluidsynth command failed (Debian fluidsynth)");
      return;
    }
    fluid += t;
  }
  state.counters["sonarch_over_fluidsynth"] = sonarch / fluid;
}

intptr_t HostCallback(vst2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

void SetVoiceCounters(benchmark::State& state, int sounding) {
  state.counters["voices"] = sounding;
  state.counters["ns_per_voice_block"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * sounding, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

int KeyOf(int n) { return 36 + (n * 7) % 60; }

void BM_VoicesSonarch(benchmark::State& state) {
  if (!Ready(state)) return;
  const int voices = static_cast<int>(state.range(0));
  synth::SoftSynthPlugin plugin(HostCallback);
  if (!plugin.Init(VstFolder())) {
    state.SkipWithError("the instrument did not initialise");
    return;
  }
  uint8_t settings[5] = {128, 1, 1, 1, 101};
  plugin.setChunk(settings, 5, true);
  std::vector<float> left(kBlock), right(kBlock);
  float* outs[2] = {left.data(), right.data()};
  plugin.processReplacing(nullptr, outs, kBlock);
  synth::ToneGeneratorDevice& device = *plugin.Device();
  for (int ch = 0; ch < 16; ++ch) {
    if (ch != 9) device.PutShortMessage(static_cast<uint32_t>(0xC0 | ch) | (48u << 8));  // strings
  }
  uint32_t sounding = 0;
  for (int n = 0; n < 256 && static_cast<int>(sounding) < voices; ++n) {
    const int ch = n % 16 == 9 ? 0 : n % 16;
    device.PutShortMessage(static_cast<uint32_t>(0x90 | ch) | static_cast<uint32_t>(KeyOf(n)) << 8 | 100u << 16);
    plugin.processReplacing(nullptr, outs, kBlock);
    device.GetState(4, &sounding);
  }
  for (auto _ : state) plugin.processReplacing(nullptr, outs, kBlock);
  device.GetState(4, &sounding);
  SetVoiceCounters(state, static_cast<int>(sounding));
}

void BM_VoicesFluidSynth(benchmark::State& state) {
  if (!Ready(state)) return;
  const int voices = static_cast<int>(state.range(0));
  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", kRate);
  fluid_settings_setint(settings, "synth.polyphony", voices + 16);
  fluid_settings_setint(settings, "synth.reverb.active", 1);
  fluid_settings_setint(settings, "synth.chorus.active", 1);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_synth_t* fs = new_fluid_synth(settings);
  if (fluid_synth_sfload(fs, kSoundFont, 1) == FLUID_FAILED) {
    state.SkipWithError("cannot load the soundfont");
  } else {
    std::vector<float> left(kBlock), right(kBlock);
    for (int ch = 0; ch < 16; ++ch) {
      if (ch != 9) fluid_synth_program_change(fs, ch, 48);
    }
    for (int n = 0; n < 256 && fluid_synth_get_active_voice_count(fs) < voices; ++n) {
      fluid_synth_noteon(fs, n % 16 == 9 ? 0 : n % 16, KeyOf(n), 100);
      fluid_synth_write_float(fs, kBlock, left.data(), 0, 1, right.data(), 0, 1);
    }
    for (auto _ : state) fluid_synth_write_float(fs, kBlock, left.data(), 0, 1, right.data(), 0, 1);
    SetVoiceCounters(state, fluid_synth_get_active_voice_count(fs));
  }
  delete_fluid_synth(fs);
  delete_fluid_settings(settings);
}

}  // namespace

BENCHMARK(BM_SongSonarch)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SongFluidSynthCommand)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SongRatio)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VoicesSonarch)->Arg(32)->Arg(64)->Arg(128);
BENCHMARK(BM_VoicesFluidSynth)->Arg(32)->Arg(64)->Arg(128);
