// Audio file benchmarks, each beside a peer or a floor on the same input in the same run, both
// sides warm (in this process, the files in the page cache) or both cold (a fresh process per
// iteration, started the same way):
//   RateConvertLinear / RateConvertFourPoint: our linear and four-point converter (1 s of
//     stereo, 44100 to 48000, converter state reset per iteration) against libsamplerate's
//     linear and against a bare four-point (cubic Hermite) loop over the same samples.
//   Mp3Decode: our MP3 reader decoding a whole 10 s file (a fresh reader per iteration) against
//     libmpg123, which it decodes with, opening and reading the same file itself (peer).
//   Mp3DecodeCold: the same decode as the only work of a fresh process of this program against
//     the `mpg123 -t` command.
//   ClipRender: a 22050 Hz clip rendered at 44100 in 512-frame blocks with volume and pan ramps,
//     against a bare loop reading the same file, interpolating linearly and applying the same
//     ramps.
//   Mix / MixCold: CWaveClipMixer::Mix of two 10 s clips into a 16-bit file, warm against a bare
//     loop summing the two files' samples into a wave file, cold (a fresh process of this
//     program) against `sox -m` of the same clips.
//   ClipToFloatCold: a 30 s 16-bit stereo clip rendered whole to float blocks through the
//     engine's clip path (CWaveFile::Render, a step of 32 blocks of 512 frames at a time) as
//     the only work of a fresh process of this program, against `sox -e floating-point`
//     converting the same file; both children get a home of their own in the benchmark's
//     folder, so that no settings of the user's are read.
// The ratios (ours / peer) are printed after the table.
#include "bench/PeerRatios.h"
#include "audiofiles/AudioFile.h"
#include "audiofiles/ClipWorkBuffers.h"
#include "audiofiles/CMp3WaveFile.h"
#include "audiofiles/CRateConverter.h"
#include "audiofiles/CWaveClipMixer.h"
#include "audiofiles/CWaveFile.h"
#include "audiofiles/SampleCodec.h"

#include <benchmark/benchmark.h>
#include <mpg123.h>
#include <samplerate.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace audiofiles;
namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = [] {
    char name[] = "/tmp/zolm-audiofiles-bench-XXXXXX";
    const char* made = ::mkdtemp(name);
    return fs::path(made ? made : "/tmp");
  }();
  return folder;
}

/// Pointers to `words`' characters, null-terminated, as argv and envp take them.
std::vector<char*> WordPointers(const std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (const std::string& word : words) pointers.push_back(const_cast<char*>(word.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

/// This process's environment with HOME and XDG_CONFIG_HOME in the benchmark's folder, so that
/// a child reads no settings of the user's.
const std::vector<std::string>& HomeInFolder() {
  static const std::vector<std::string> words = [] {
    const fs::path home = Folder() / "home", config = home / ".config";
    fs::create_directories(config);
    std::vector<std::string> out;
    for (char** entry = environ; *entry; ++entry)
      if (std::strncmp(*entry, "HOME=", 5) != 0 && std::strncmp(*entry, "XDG_CONFIG_HOME=", 16) != 0)
        out.emplace_back(*entry);
    out.push_back("HOME=" + home.string());
    out.push_back("XDG_CONFIG_HOME=" + config.string());
    return out;
  }();
  return words;
}

/// Runs `command` (a program looked up in PATH, and its arguments) with its output thrown
/// away, in this process's environment or `environment` when given, and waits for it; true
/// when it exits with 0. Both sides of a cold pair start this way.
bool Run(const std::vector<std::string>& command, const std::vector<std::string>* environment = nullptr) {
  const std::vector<char*> argv = WordPointers(command);
  const std::vector<char*> envp = environment ? WordPointers(*environment) : std::vector<char*>();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned =
      posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environment ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// This program, for the cold runs of our side.
std::string Self() { return fs::read_symlink("/proc/self/exe").string(); }

std::vector<float> Sine(std::size_t frames, int channels, double frequency, double rate) {
  std::vector<float> out(frames * static_cast<std::size_t>(channels));
  for (std::size_t n = 0; n < frames; ++n)
    for (int c = 0; c < channels; ++c)
      out[n * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
          static_cast<float>(0.4 * std::sin(2 * M_PI * frequency * (c + 1) * static_cast<double>(n) / rate));
  return out;
}

void WriteWave(const fs::path& path, const WaveFormat& format, const std::vector<float>& samples) {
  CWaveClipMixer writer;
  writer.SetOutputFormat(format);
  const std::size_t frames = samples.size() / format.channels;
  std::vector<std::uint8_t> bytes(frames * format.blockAlign);
  ConvertFromFloat(format, bytes.data(), samples.data(), frames);
  writer.WriteWaveFile(path, bytes.data(), bytes.size());
}

const std::vector<float>& StereoSecond() {
  static const std::vector<float> s = Sine(44100, 2, 997, 44100);
  return s;
}

void RateConvertOurs(benchmark::State& state) {
  const auto& in = StereoSecond();
  std::vector<float> out(48000 * 2 + 64);
  for (auto _ : state) {
    CRateConverter c;
    c.SetFormat(2, 1, 44100, 48000, static_cast<int>(state.range(0)));
    std::uint32_t planned = 0, produced = 0;
    c.PlanBlock(44100, planned);
    void* ins[1] = {const_cast<float*>(in.data())};
    void* outs[1] = {out.data()};
    c.Process(44100, ins, produced, outs);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 44100);
}
BENCHMARK(RateConvertOurs)->Name("RateConvertLinear/ours")->Arg(0);
BENCHMARK(RateConvertOurs)->Name("RateConvertFourPoint/ours")->Arg(1);

// The floor of the four-point converter: every output frame a cubic Hermite of the four input
// frames around its position, per channel.
void RateConvertBareCubic(benchmark::State& state) {
  const auto& in = StereoSecond();
  const std::size_t inFrames = in.size() / 2;
  std::vector<float> out(48000 * 2 + 64);
  const double step = 44100.0 / 48000.0;
  for (auto _ : state) {
    std::size_t produced = 0;
    for (double position = 1; position + 2 < static_cast<double>(inFrames); position += step, ++produced) {
      const std::size_t i = static_cast<std::size_t>(position);
      const float t = static_cast<float>(position - static_cast<double>(i));
      for (std::size_t c = 0; c < 2; ++c) {
        const float y0 = in[(i - 1) * 2 + c], y1 = in[i * 2 + c], y2 = in[(i + 1) * 2 + c], y3 = in[(i + 2) * 2 + c];
        const float a = 0.5f * (y3 - y0) + 1.5f * (y1 - y2), b = y0 - 2.5f * y1 + 2 * y2 - 0.5f * y3, d = 0.5f * (y2 - y0);
        out[produced * 2 + c] = ((a * t + b) * t + d) * t + y1;
      }
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 44100);
}
// Same arguments as ours (its converter kind), so that the names pair.
BENCHMARK(RateConvertBareCubic)->Name("RateConvertFourPoint/floor:bare-cubic")->Arg(1);

void RateConvertLibsamplerate(benchmark::State& state) {
  const auto& in = StereoSecond();
  std::vector<float> out(48000 * 2 + 64);
  for (auto _ : state) {
    SRC_DATA d{};
    d.data_in = in.data();
    d.input_frames = 44100;
    d.data_out = out.data();
    d.output_frames = 48000 + 32;
    d.src_ratio = 48000.0 / 44100.0;
    src_simple(&d, SRC_LINEAR, 2);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 44100);
}
BENCHMARK(RateConvertLibsamplerate)->Name("RateConvertLinear/peer:libsamplerate")->Arg(0);

const fs::path& Mp3File() {
  static const fs::path mp3 = [] {
    const fs::path wav = Folder() / "ten.wav", out = Folder() / "ten.mp3";
    WriteWave(wav, MakeWaveFormat(1, 2, 44100, 16), Sine(441000, 2, 440, 44100));
    Run({"lame", "--quiet", "-b", "128", wav.string(), out.string()});
    return out;
  }();
  return mp3;
}

/// Decodes the whole file through our reader; false when it cannot be opened.
bool DecodeWithOurs(const fs::path& path) {
  std::vector<std::uint8_t> buffer(65536);
  auto file = OpenAudioFile(path);
  if (!file) return false;
  while (file->Read(buffer.data(), buffer.size()) == buffer.size()) {
  }
  return true;
}

void Mp3DecodeOurs(benchmark::State& state) {
  if (!fs::exists(Mp3File())) return state.SkipWithError("lame is not installed");
  for (auto _ : state)
    if (!DecodeWithOurs(Mp3File())) return state.SkipWithError("our reader cannot open the file");
}
BENCHMARK(Mp3DecodeOurs)->Name("Mp3Decode/ours")->Unit(benchmark::kMillisecond);

// The peer: libmpg123 opening and reading the file itself into a buffer of the same size.
void Mp3DecodeLibmpg123(benchmark::State& state) {
  if (!fs::exists(Mp3File())) return state.SkipWithError("lame is not installed");
  mpg123_init();
  std::vector<unsigned char> buffer(65536);
  for (auto _ : state) {
    mpg123_handle* mh = mpg123_new(nullptr, nullptr);
    if (!mh || mpg123_open(mh, Mp3File().c_str()) != MPG123_OK) return state.SkipWithError("libmpg123 cannot open the file");
    std::size_t done = 0;
    int result = MPG123_OK;
    do result = mpg123_read(mh, buffer.data(), buffer.size(), &done);
    while (result == MPG123_OK || result == MPG123_NEW_FORMAT);
    mpg123_close(mh);
    mpg123_delete(mh);
  }
}
BENCHMARK(Mp3DecodeLibmpg123)->Name("Mp3Decode/peer:libmpg123")->Unit(benchmark::kMillisecond);

void Mp3DecodeColdOurs(benchmark::State& state) {
  if (!fs::exists(Mp3File())) return state.SkipWithError("lame is not installed");
  for (auto _ : state)
    if (!Run({Self(), "--decode", Mp3File().string()})) return state.SkipWithError("the decoding process failed");
}
BENCHMARK(Mp3DecodeColdOurs)->Name("Mp3DecodeCold/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void Mp3DecodeColdPeer(benchmark::State& state) {
  if (!fs::exists(Mp3File())) return state.SkipWithError("lame is not installed");
  for (auto _ : state)
    if (!Run({"mpg123", "-q", "-t", "--no-gapless", Mp3File().string()})) return state.SkipWithError("mpg123 failed");
}
BENCHMARK(Mp3DecodeColdPeer)->Name("Mp3DecodeCold/peer:mpg123-command")->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kClipBlocks = 430;
constexpr int kClipPoints = 20;
constexpr std::int64_t kClipPointSpacing = 11025;

const fs::path& ClipFile() {
  static const fs::path path = [] {
    const fs::path p = Folder() / "clip22.wav";
    WriteWave(p, MakeWaveFormat(1, 2, 22050, 16), Sine(22050 * 5, 2, 440, 22050));
    return p;
  }();
  return path;
}

void ClipRender(benchmark::State& state) {
  const fs::path& path = ClipFile();
  static const FixedPlaybackContext context;
  std::vector<float> left(512), right(512);
  ClipWorkBuffers work;
  work.Allocate(512);
  float* channels[2] = {left.data(), right.data()};
  for (auto _ : state) {
    CWaveFile clip(context, 44100, 512, 2, 1);
    clip.AddRegion(path, 0, 0, 50'000'000, 0, 0);
    for (int p = 0; p < kClipPoints; ++p) {
      clip.AddControlPoint(7, p % 2 ? 127 : 60, p * kClipPointSpacing);
      clip.AddControlPoint(10, p % 2 ? 0 : 126, p * kClipPointSpacing);
    }
    for (std::int64_t block = 0; block < kClipBlocks; ++block) clip.Render(channels, 2, 0, 512, block * 512, work.Work1(), work.Work2());
    benchmark::DoNotOptimize(left.data());
  }
  state.SetItemsProcessed(state.iterations() * kClipBlocks * 512);
}
BENCHMARK(ClipRender)->Name("ClipRender/ours")->Unit(benchmark::kMillisecond);

/// The value of a ramp between control points `kClipPointSpacing` frames apart whose values
/// alternate between `even` and `odd`, at output frame `frame`.
float RampAt(std::int64_t frame, float even, float odd) {
  const std::int64_t point = std::min<std::int64_t>(frame / kClipPointSpacing, kClipPoints - 1);
  const float from = point % 2 ? odd : even, to = point % 2 ? even : odd;
  if (point == kClipPoints - 1) return from;
  const float t = static_cast<float>(frame - point * kClipPointSpacing) / kClipPointSpacing;
  return from + (to - from) * t;
}

/// The 16-bit samples of a canonical wave file (its 44-byte header skipped).
std::vector<std::int16_t> ReadSamples(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(44);
  std::vector<std::int16_t> samples;
  std::int16_t piece[4096];
  while (in.read(reinterpret_cast<char*>(piece), sizeof piece) || in.gcount() > 0)
    samples.insert(samples.end(), piece, piece + in.gcount() / 2);
  return samples;
}

// The floor: the file read, each output frame interpolated linearly between the two source
// frames around it, and the volume and pan ramps applied per frame, in 512-frame blocks.
void BareClipRender(benchmark::State& state) {
  const fs::path& path = ClipFile();
  std::vector<float> left(512), right(512);
  for (auto _ : state) {
    const std::vector<std::int16_t> samples = ReadSamples(path);
    const std::int64_t sourceFrames = static_cast<std::int64_t>(samples.size() / 2);
    for (std::int64_t block = 0; block < kClipBlocks; ++block) {
      for (int n = 0; n < 512; ++n) {
        const std::int64_t frame = block * 512 + n;
        const std::int64_t i = frame / 2;
        const float t = (frame % 2) * 0.5f;
        const std::int64_t j = std::min(i + 1, sourceFrames - 1);
        if (i >= sourceFrames) {
          left[n] = right[n] = 0;
          continue;
        }
        const float l = (samples[i * 2] + (samples[j * 2] - samples[i * 2]) * t) / 32768.0f;
        const float r = (samples[i * 2 + 1] + (samples[j * 2 + 1] - samples[i * 2 + 1]) * t) / 32768.0f;
        const float volume = RampAt(frame, 60, 127) / 127, pan = RampAt(frame, 126, 0) / 127;
        left[n] = l * volume * (1 - pan);
        right[n] = r * volume * pan;
      }
      benchmark::DoNotOptimize(left.data());
      benchmark::DoNotOptimize(right.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kClipBlocks * 512);
}
BENCHMARK(BareClipRender)->Name("ClipRender/floor:bare-interpolate-and-ramp")->Unit(benchmark::kMillisecond);

void MixFiles() {
  const fs::path a = Folder() / "a.wav", b = Folder() / "b.wav";
  if (fs::exists(a)) return;
  WriteWave(a, MakeWaveFormat(1, 2, 44100, 16), Sine(441000, 2, 440, 44100));
  WriteWave(b, MakeWaveFormat(1, 2, 44100, 16), Sine(441000, 2, 660, 44100));
}

/// Mixes the clips `a` and `b` into `output` through CWaveClipMixer; false on failure.
bool MixWithOurs(const fs::path& a, const fs::path& b, const fs::path& output) {
  WaveMixJob job;
  job.outputPath = output;
  job.clips = {{a, 0, 0, 100'000'000}, {b, 0, 0, 100'000'000}};
  CWaveClipMixer mixer;
  return mixer.Mix(job) == 0;
}

void MixOurs(benchmark::State& state) {
  MixFiles();
  for (auto _ : state)
    if (!MixWithOurs(Folder() / "a.wav", Folder() / "b.wav", Folder() / "ours-mix.wav")) return state.SkipWithError("mix failed");
}
BENCHMARK(MixOurs)->Name("Mix/ours")->Unit(benchmark::kMillisecond);

// The floor: both files read, their samples summed with saturation and written as a 16-bit
// wave file.
void MixBare(benchmark::State& state) {
  MixFiles();
  const WaveFormat format = MakeWaveFormat(1, 2, 44100, 16);
  for (auto _ : state) {
    const std::vector<std::int16_t> a = ReadSamples(Folder() / "a.wav"), b = ReadSamples(Folder() / "b.wav");
    std::vector<std::int16_t> sum(std::max(a.size(), b.size()));
    for (std::size_t i = 0; i < sum.size(); ++i) {
      const int s = (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
      sum[i] = static_cast<std::int16_t>(std::clamp(s, -32768, 32767));
    }
    CWaveClipMixer writer;
    writer.SetOutputFormat(format);
    if (!writer.WriteWaveFile(Folder() / "bare-mix.wav", reinterpret_cast<const std::uint8_t*>(sum.data()),
                              sum.size() * sizeof(std::int16_t)))
      return state.SkipWithError("the floor cannot write");
  }
}
BENCHMARK(MixBare)->Name("Mix/floor:bare-sum")->Unit(benchmark::kMillisecond);

void MixColdOurs(benchmark::State& state) {
  MixFiles();
  for (auto _ : state)
    if (!Run({Self(), "--mix", (Folder() / "a.wav").string(), (Folder() / "b.wav").string(),
              (Folder() / "ours-cold-mix.wav").string()}))
      return state.SkipWithError("the mixing process failed");
}
BENCHMARK(MixColdOurs)->Name("MixCold/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void MixColdPeer(benchmark::State& state) {
  MixFiles();
  for (auto _ : state)
    if (!Run({"sox", "-m", (Folder() / "a.wav").string(), (Folder() / "b.wav").string(), "-b", "16",
              (Folder() / "sox-mix.wav").string()}))
      return state.SkipWithError("sox is not installed");
}
BENCHMARK(MixColdPeer)->Name("MixCold/peer:sox-m")->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr std::size_t kFloatClipFrames = 44100 * 30;

const fs::path& FloatClipFile() {
  static const fs::path path = [] {
    const fs::path p = Folder() / "clip44.wav";
    WriteWave(p, MakeWaveFormat(1, 2, 44100, 16), Sine(kFloatClipFrames, 2, 440, 44100));
    return p;
  }();
  return path;
}

// The frames the audio engine's render worker asks a clip for at a time: a step of 32
// blocks of 512 frames.
constexpr std::uint32_t kEngineStepFrames = 32 * 512;

/// Renders the whole of the clip at `path` (16-bit stereo at 44100 Hz) to float blocks as the
/// audio engine's render worker does: through CWaveFile::Render, one step of 32 blocks of 512
/// frames at a time, into a stereo buffer at the file's rate. False on failure.
bool RenderClipToFloat(const fs::path& path) {
  const FixedPlaybackContext context;
  std::vector<float> left(kEngineStepFrames), right(kEngineStepFrames);
  ClipWorkBuffers work;
  work.Allocate(kEngineStepFrames);
  float* channels[2] = {left.data(), right.data()};
  CWaveFile clip(context, 44100, kEngineStepFrames, 2, 1);
  if (!clip.AddRegion(path, 0, 0, static_cast<std::int64_t>(kFloatClipFrames) * 10'000'000 / 44100, 0, 0)) return false;
  for (std::int64_t frame = 0; frame < static_cast<std::int64_t>(kFloatClipFrames); frame += kEngineStepFrames) {
    std::fill(left.begin(), left.end(), 0.0f);
    std::fill(right.begin(), right.end(), 0.0f);
    if (!clip.Render(channels, 2, 0, kEngineStepFrames, frame, work.Work1(), work.Work2())) return false;
    benchmark::DoNotOptimize(left.data());
    benchmark::DoNotOptimize(right.data());
  }
  return true;
}

void ClipToFloatColdOurs(benchmark::State& state) {
  const fs::path& path = FloatClipFile();
  for (auto _ : state)
    if (!Run({Self(), "--render-clip", path.string()}, &HomeInFolder())) return state.SkipWithError("the rendering process failed");
}
BENCHMARK(ClipToFloatColdOurs)->Name("ClipToFloatCold/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

// sox reads the same file and converts every sample to a 32-bit float, written raw to
// /dev/null so that no disk is involved.
void ClipToFloatColdPeer(benchmark::State& state) {
  const fs::path& path = FloatClipFile();
  for (auto _ : state)
    if (!Run({"sox", path.string(), "-e", "floating-point", "-b", "32", "-t", "raw", "/dev/null"}, &HomeInFolder()))
      return state.SkipWithError("sox is not installed");
}
BENCHMARK(ClipToFloatColdPeer)->Name("ClipToFloatCold/peer:sox-e-floating-point")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
  // The cold runs of our side: this program started afresh to do one piece of work and leave.
  if (argc == 3 && std::strcmp(argv[1], "--decode") == 0) return DecodeWithOurs(argv[2]) ? 0 : 1;
  if (argc == 5 && std::strcmp(argv[1], "--mix") == 0) return MixWithOurs(argv[2], argv[3], argv[4]) ? 0 : 1;
  if (argc == 3 && std::strcmp(argv[1], "--render-clip") == 0) return RenderClipToFloat(argv[2]) ? 0 : 1;
  const int result = bench::RunWithPeerRatios(argc, argv);
  std::error_code ignored;
  fs::remove_all(Folder(), ignored);
  return result;
}
