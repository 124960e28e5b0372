// The whole instrument against libfluidsynth with the soundfont its voice data comes from, each
// pair in one process and from the page cache (both sides load once before timing):
// - InstrumentLoad: Sonarch's module and voice data loaded through its VST 2 entry, against a
//   synthesizer made and the soundfont loaded;
// - SongRender: the test song (made with python3-mido) rendered in 512-frame blocks by a loaded
//   instrument, the same messages at the same rate, polyphony 64, reverb and chorus on;
// - SonarchVoiceBlock: the cost of one 128-frame block per sounding voice at 32, 64 and 128
//   voices.
#include "bench/PeerRatios.h"

#include <benchmark/benchmark.h>
#include <fluidsynth.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "synth/sonarch/SoftSynthPlugin.h"
#include "synth/sonarch/tests/HostKit.h"

namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr int kRate = 44100;
// The voice benchmarks process blocks of this size; the song renders pass 512 instead.
constexpr int kBlock = 128;

std::string VstFolder() { return std::string(ZOLM_BIN_DIR) + "/vst"; }

// The test song, written once into the temporary folder.
const std::string& SongPath() {
  // The script runs at the first call in a process and the result is kept. A failed run leaves an
  // empty string, which is kept too: Ready then skips each benchmark without trying the script
  // again.
  static const std::string path = [] {
    const std::string p = "/tmp/sonarch-bench-song.mid";
    const std::string script = std::string(ZOLM_SOURCE_DIR) + "/synth/sonarch/data/make_song.py";
    return std::system(("/usr/bin/python3 " + script + " " + p).c_str()) == 0 ? p : std::string();
  }();
  return path;
}

bool Ready(benchmark::State& state) {
  struct stat st {};
  // The song comes last in the test, so Python starts only when both data files exist. Since every
  // benchmark calls Ready first, the file is written before anything is timed. After false the
  // caller must return at once, because the run is already marked as skipped.
  if (stat((VstFolder() + "/sonarchbinp1.tbl").c_str(), &st) != 0 || stat(kSoundFont, &st) != 0 || SongPath().empty()) {
    state.SkipWithError("needs the voice data, FluidR3_GM.sf2 and python3-mido");
    return false;
  }
  return true;
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

const std::vector<sonarch::test::TimedMessage>& Song() {
  // Parsed once and shared by both renderers, so they play identical messages. Message positions
  // are counted in frames at kRate, the rate the synthesizer is also set to.
  static const auto song = sonarch::test::ReadMidiFile(SongPath(), kRate);
  return song;
}

/// A libfluidsynth synthesizer at the song's settings with the soundfont loaded.
class FluidSynth {
 public:
  FluidSynth() {
    // A null handler drops that level's messages for the whole process; errors keep their handler.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    // The settings must be filled in before new_fluid_synth, which reads them as it builds the
    // synthesizer.
    m_settings = new_fluid_settings();
    fluid_settings_setnum(m_settings, "synth.sample-rate", kRate);
    fluid_settings_setint(m_settings, "synth.polyphony", 64);
    fluid_settings_setint(m_settings, "synth.reverb.active", 1);
    fluid_settings_setint(m_settings, "synth.chorus.active", 1);
    // One core keeps the synthesis on the calling thread.
    fluid_settings_setint(m_settings, "synth.cpu-cores", 1);
    m_synth = new_fluid_synth(m_settings);
    // The final 1 resets the channels' presets, so that they take their programs from the new
    // soundfont.
    m_ok = fluid_synth_sfload(m_synth, kSoundFont, 1) != FLUID_FAILED;
  }
  ~FluidSynth() {
    // The synthesizer refers to its settings, so it has to go first.
    delete_fluid_synth(m_synth);
    delete_fluid_settings(m_settings);
  }
  bool Ok() const { return m_ok; }

  /// The messages and `tailFrames` more in blocks of `block` frames, as the VST host renders
  /// them: each block's messages are applied at its start.
  std::vector<float> Render(const std::vector<sonarch::test::TimedMessage>& messages, int64_t tailFrames, int block) {
    // Expects messages in ascending frame order, as the last one sets the length. With a last
    // message at frame 88200 and a tail of 22050 there are 110250 frames, which take 216 blocks of
    // 512, or 110592 frames. The extra block in the buffer holds that overrun, and what is left of
    // it stays zero.
    const int64_t frames = (messages.empty() ? 0 : messages.back().frame) + tailFrames;
    std::vector<float> out(static_cast<size_t>(2 * (frames + block)));
    size_t next = 0;
    for (int64_t at = 0; at < frames; at += block) {
      // The index carries over between blocks, so a message is applied once. One at frame 700
      // falls in the block from 512 to 1023 and takes effect at 512.
      for (; next < messages.size() && messages[next].frame < at + block; ++next) Apply(messages[next].bytes);
      // Left and right share one buffer: offsets 2*at and 2*at+1 with a step of 2 interleave them.
      fluid_synth_write_float(m_synth, block, out.data(), static_cast<int>(2 * at), 2, out.data(),
                              static_cast<int>(2 * at + 1), 2);
    }
    return out;
  }

 private:
  void Apply(const std::vector<uint8_t>& b) {
    if (b.empty()) return;
    const int channel = b[0] & 15;
    // Short messages such as a program change have no second data byte; an absent byte counts as
    // 0.
    const int data1 = b.size() > 1 ? b[1] : 0, data2 = b.size() > 2 ? b[2] : 0;
    switch (b[0] & 0xF0) {
      case 0x90: fluid_synth_noteon(m_synth, channel, data1, data2); break;
      case 0x80: fluid_synth_noteoff(m_synth, channel, data1); break;
      case 0xB0: fluid_synth_cc(m_synth, channel, data1, data2); break;
      case 0xC0: fluid_synth_program_change(m_synth, channel, data1); break;
      // The bend is 14 bits with the low seven first: bytes 0 and 64 give 64 << 7 = 8192, the
      // centre.
      case 0xE0: fluid_synth_pitch_bend(m_synth, channel, data1 | data2 << 7); break;
      // Other kinds, such as aftertouch and system exclusive, are dropped.
      default: break;
    }
  }

  fluid_settings_t* m_settings = nullptr;
  fluid_synth_t* m_synth = nullptr;
  bool m_ok = false;
};

/// False when a rendering is silent: a render that produced nothing measured nothing.
bool Sounds(const std::vector<float>& samples) {
  // One sample that is not exactly zero is enough; an empty rendering counts as silent.
  for (const float sample : samples)
    if (sample != 0.0f) return true;
  return false;
}

std::string SonarchModule() { return VstFolder() + "/Sonarch.so"; }

void BM_LoadSonarch(benchmark::State& state) {
  if (!Ready(state)) return;
  // The temporary instance is destroyed at the end of this statement, before the first timed load.
  sonarch::test::Host(SonarchModule()).Ok();  // into the page cache
  for (auto _ : state) {
    const auto start = Clock::now();
    sonarch::test::Host host(SonarchModule());
    // The clock stops before the check, and the host is destroyed at the end of the iteration, so
    // neither is counted.
    const double seconds = SecondsSince(start);
    if (!host.Ok()) return state.SkipWithError("Sonarch did not load");
    state.SetIterationTime(seconds);
  }
}

void BM_LoadFluidSynth(benchmark::State& state) {
  if (!Ready(state)) return;
  FluidSynth().Ok();  // into the page cache
  for (auto _ : state) {
    const auto start = Clock::now();
    // The constructor does all the work measured here: settings, synthesizer and soundfont.
    FluidSynth synth;
    const double seconds = SecondsSince(start);
    if (!synth.Ok()) return state.SkipWithError("libfluidsynth cannot load the soundfont");
    state.SetIterationTime(seconds);
  }
}

void BM_RenderSonarch(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    // A new instance for each iteration, loaded before the clock starts, keeps ringing notes and
    // effect tails out of the next render.
    sonarch::test::Host host(SonarchModule());
    if (!host.Ok()) return state.SkipWithError("Sonarch did not load");
    const auto start = Clock::now();
    // The tail of kRate / 2 is 22050 frames, half a second after the last message.
    const std::vector<float> samples = host.Render(Song(), kRate / 2, 512);
    state.SetIterationTime(SecondsSince(start));
    if (!Sounds(samples)) return state.SkipWithError("Sonarch rendered silence");
  }
}

void BM_RenderFluidSynth(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    FluidSynth synth;
    if (!synth.Ok()) return state.SkipWithError("libfluidsynth cannot load the soundfont");
    const auto start = Clock::now();
    const std::vector<float> samples = synth.Render(Song(), kRate / 2, 512);
    state.SetIterationTime(SecondsSince(start));
    if (!Sounds(samples)) return state.SkipWithError("libfluidsynth rendered silence");
  }
}

intptr_t HostCallback(vst2::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
  // 2400 announces VST 2.4; every other request is answered with 0.
  return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

void SetVoiceCounters(benchmark::State& state, int sounding) {
  state.counters["voices"] = sounding;
  // A rate divides by the elapsed time and the inversion flips it, giving time / (iterations *
  // voices) in seconds. For example, 1000 blocks of 64 voices in 0.064 s give one microsecond.
  state.counters["ns_per_voice_block"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * sounding, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// 7 and 60 have no common factor, so 60 successive notes get 60 different keys from 36 to 95: 36,
// 43, 50 and so on. With the channel also changing, a pair of channel and key first recurs at n =
// 240.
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
    // The status is the low byte and the program the next: channel 3 gives 0x30C3. Channel 9, the
    // General MIDI drum channel, is left alone.
    if (ch != 9) device.PutShortMessage(static_cast<uint32_t>(0xC0 | ch) | (48u << 8));  // strings
  }
  uint32_t sounding = 0;
  // The loop goes by the reported count, not the notes sent, as one note may add several voices.
  // The cap of 256 notes ends it if the target is never reached.
  for (int n = 0; n < 256 && static_cast<int>(sounding) < voices; ++n) {
    const int ch = n % 16 == 9 ? 0 : n % 16;
    // Key and velocity fill the second and third bytes: n = 1 is key 43 on channel 1, packed as
    // 0x642B91.
    device.PutShortMessage(static_cast<uint32_t>(0x90 | ch) | static_cast<uint32_t>(KeyOf(n)) << 8 | 100u << 16);
    // Running a block after each note lets the device act on it before the count is read.
    plugin.processReplacing(nullptr, outs, kBlock);
    device.GetState(4, &sounding);
  }
  // No note is released, so the notes stay held while the blocks are timed.
  for (auto _ : state) plugin.processReplacing(nullptr, outs, kBlock);
  // Voices may have ended during the timing, so the cost is divided by a new count, not by the
  // number asked for.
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
  // The spare 16 leave room when the last note starts several voices and overshoots the target, so
  // that none has to be stolen.
  fluid_settings_setint(settings, "synth.polyphony", voices + 16);
  fluid_settings_setint(settings, "synth.reverb.active", 1);
  fluid_settings_setint(settings, "synth.chorus.active", 1);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_synth_t* fs = new_fluid_synth(settings);
  // A failure goes on to the deletions at the end instead of returning early, so both objects are
  // released either way.
  if (fluid_synth_sfload(fs, kSoundFont, 1) == FLUID_FAILED) {
    state.SkipWithError("cannot load the soundfont");
  } else {
    std::vector<float> left(kBlock), right(kBlock);
    for (int ch = 0; ch < 16; ++ch) {
      if (ch != 9) fluid_synth_program_change(fs, ch, 48);
    }
    for (int n = 0; n < 256 && fluid_synth_get_active_voice_count(fs) < voices; ++n) {
      // The same channels, keys and velocity as on Sonarch's side.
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

// With manual time only what SetIterationTime receives is reported, which leaves out the untimed
// steps of an iteration.
BENCHMARK(BM_LoadSonarch)->Name("InstrumentLoad/ours")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFluidSynth)->Name("InstrumentLoad/peer:libfluidsynth")->UseManualTime()->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSonarch)->Name("SongRender/ours")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFluidSynth)->Name("SongRender/peer:libfluidsynth")->UseManualTime()->Iterations(3)
    ->Unit(benchmark::kMillisecond);
// These use the library's own timer, which runs only inside the state loop, so starting the voices
// is not counted.
BENCHMARK(BM_VoicesSonarch)->Name("SonarchVoiceBlock/ours")->ArgName("voices")->Arg(32)->Arg(64)->Arg(128);
BENCHMARK(BM_VoicesFluidSynth)->Name("SonarchVoiceBlock/peer:libfluidsynth")->ArgName("voices")->Arg(32)->Arg(64)
    ->Arg(128);

int main(int argc, char** argv) { return bench::RunWithPeerRatios(argc, argv); }
