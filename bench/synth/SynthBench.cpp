// Render time per 128-frame block of the sound chip with 32, 64 and 128 sounding voices and
// reverb, chorus and variation on, side by side with FluidSynth rendering the same note pattern
// at the same polyphony with its reverb and chorus on (ChipVoiceBlock/ours against
// ChipVoiceBlock/peer:libfluidsynth, both warm). Both report a real-time factor (audio time
// rendered per second of processing) and the time per voice.
#include "bench/PeerRatios.h"

#include <benchmark/benchmark.h>
#include <fluidsynth.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "synth/chip/ChipConstants.h"
#include "synth/chip/SoundChip.h"
#include "synth/chip/WaveMemory.h"

namespace {

constexpr int kRate = 44100;
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// The note pattern: voice i plays key 36 + (i * 7) % 60, all sustained.
int KeyOf(int voice) { return 36 + (voice * 7) % 60; }

void SetCounters(benchmark::State& state, int voices, int sounding) {
  const double blockSeconds = static_cast<double>(synth::kBlockFrames) / kRate;
  state.counters["realtime_factor"] = benchmark::Counter(
      blockSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["ns_per_voice_block"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * voices,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["sounding_voices"] = sounding;
}

void BM_SoundChip(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  // A 256-sample looped sawtooth with a few harmonics rolled off.
  std::vector<int16_t> wave(257);
  for (int i = 0; i <= 256; ++i) {
    double s = 0;
    for (int h = 1; h <= 8; ++h) s += std::sin(2 * M_PI * h * (i % 256) / 256.0) / h;
    wave[i] = static_cast<int16_t>(std::lround(12000 * s));
  }
  synth::WaveMemory memory;
  memory.Append16(wave);
  synth::SoundChip chip;
  chip.Create(synth::EngineBuildType::Full, false);
  chip.SetSampleRate(kRate);
  chip.SetWaveMemory(memory.Data(), memory.Size());
  chip.EffectControl(9, (1u << 24) | (1u << 16) | (0u << 8) | 2u);  // hall, chorus, delay
  for (int v = 0; v < voices; ++v) {
    const auto ch = static_cast<uint32_t>(v);
    // Pitch from the key: the wave's 256 samples are one cycle of 172.27 Hz at octave 1.
    const double hz = 440.0 * std::pow(2.0, (KeyOf(v) - 69) / 12.0);
    int octave = 1;
    double mantissa = 1024.0 * hz / 172.265625;
    while (mantissa >= 4096) { mantissa /= 2; ++octave; }
    while (mantissa < 2048 && octave > -8) { mantissa *= 2; --octave; }
    const uint32_t pitch = (static_cast<uint32_t>(octave & 0xF) << 12) |
                           static_cast<uint32_t>(mantissa);
    const synth::ChipWrite writes[] = {
        {synth::ChipAddress(320, ch), 0},      {synth::ChipAddress(1024, ch), 1400 | (6u << 11)},
        {synth::ChipAddress(1152, ch), 0x40 | 30}, {synth::ChipAddress(1153, ch), 20},
        {synth::ChipAddress(1216, ch), 0x80 | 90}, {synth::ChipAddress(1217, ch), 200},
        {synth::ChipAddress(1280, ch), 60},    {synth::ChipAddress(1281, ch), 30},
        {synth::ChipAddress(1344, ch), 40},    {synth::ChipAddress(1345, ch), 20},
        {synth::ChipAddress(1408, ch), 50},    {synth::ChipAddress(1409, ch), 60},
        {synth::ChipAddress(1472, ch), 40},    {synth::ChipAddress(1473, ch), (ch % 16) << 4 | (15 - ch % 16)},
        {synth::ChipAddress(1536, ch), 0},     {synth::ChipAddress(1600, ch), 0},
        {synth::ChipAddress(1664, ch), pitch}, {synth::ChipAddress(1728, ch), 256},
        {synth::BankAddress(8, ch / 32), 1u << (ch % 32)}};
    chip.WriteChipRegisters(writes);
  }
  std::vector<float> left(synth::kBlockFrames), right(synth::kBlockFrames);
  for (int b = 0; b < 50; ++b) chip.RenderBlockReplacing(left.data(), right.data());
  for (auto _ : state) {
    chip.RenderBlockReplacing(left.data(), right.data());
    benchmark::DoNotOptimize(left.data());
  }
  SetCounters(state, voices, chip.ActiveVoices());
}

void BM_FluidSynth(benchmark::State& state) {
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
    state.SkipWithError("soundfont missing");
    delete_fluid_synth(fs);
    delete_fluid_settings(settings);
    return;
  }
  // A sustaining organ on every channel but the drums, the same keys as the chip's voices.
  for (int ch = 0; ch < 16; ++ch) {
    if (ch != 9) fluid_synth_program_change(fs, ch, 19);
  }
  // Notes are added in the chip's key order until the synthesizer sounds `voices` voices (a
  // note may take more than one voice).
  for (int v = 0; v < 256 && fluid_synth_get_active_voice_count(fs) < voices; ++v) {
    int ch = v % 15;
    if (ch >= 9) ++ch;
    fluid_synth_noteon(fs, ch, KeyOf(v), 100);
  }
  std::vector<float> left(synth::kBlockFrames), right(synth::kBlockFrames);
  for (int b = 0; b < 50; ++b) {
    fluid_synth_write_float(fs, synth::kBlockFrames, left.data(), 0, 1, right.data(), 0, 1);
  }
  for (auto _ : state) {
    fluid_synth_write_float(fs, synth::kBlockFrames, left.data(), 0, 1, right.data(), 0, 1);
    benchmark::DoNotOptimize(left.data());
  }
  SetCounters(state, voices, fluid_synth_get_active_voice_count(fs));
  delete_fluid_synth(fs);
  delete_fluid_settings(settings);
}

}  // namespace

BENCHMARK(BM_SoundChip)->Name("ChipVoiceBlock/ours")->ArgName("voices")->Arg(32)->Arg(64)->Arg(128);
BENCHMARK(BM_FluidSynth)->Name("ChipVoiceBlock/peer:libfluidsynth")->ArgName("voices")->Arg(32)->Arg(64)->Arg(128);

int main(int argc, char** argv) { return bench::RunWithPeerRatios(argc, argv); }
