// Audio file benchmarks, each beside a peer on the same input in the same run:
//   RateConvert: our linear and four-point converter against libsamplerate's linear
//     (1 s of stereo, 44100 to 48000, warm: converter state reset per iteration).
//   Mp3Decode: our MP3 reader decoding a whole 10 s file (a fresh reader per iteration, index
//     cached: warm) against the `mpg123 -t` command (a fresh process per iteration: cold).
//   ClipRender: a 22050 Hz clip rendered at 44100 in 512-frame blocks with volume and pan
//     ramps (no peer).
//   Mix: CWaveClipMixer::Mix of two 10 s clips into a 16-bit file against `sox -m` of the same
//     clips (sox is a fresh process per iteration: cold).
// At the end the ratio peer / ours is printed for each pair.
#include "audiofiles/AudioFile.h"
#include "audiofiles/CMp3WaveFile.h"
#include "audiofiles/CRateConverter.h"
#include "audiofiles/CWaveClipMixer.h"
#include "audiofiles/CWaveFile.h"
#include "audiofiles/SampleCodec.h"

#include <benchmark/benchmark.h>
#include <samplerate.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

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

bool Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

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
BENCHMARK(RateConvertOurs)->Name("RateConvert/ours_linear")->Arg(0);
BENCHMARK(RateConvertOurs)->Name("RateConvert/ours_fourpoint")->Arg(1);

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
BENCHMARK(RateConvertLibsamplerate)->Name("RateConvert/peer_libsamplerate_linear");

const fs::path& Mp3File() {
  static const fs::path mp3 = [] {
    const fs::path wav = Folder() / "ten.wav", out = Folder() / "ten.mp3";
    WriteWave(wav, MakeWaveFormat(1, 2, 44100, 16), Sine(441000, 2, 440, 44100));
    Shell("lame --quiet -b 128 '" + wav.string() + "' '" + out.string() + "'");
    return out;
  }();
  return mp3;
}

void Mp3DecodeOurs(benchmark::State& state) {
  if (!fs::exists(Mp3File())) return state.SkipWithError("lame is not installed");
  std::vector<std::uint8_t> buffer(65536);
  for (auto _ : state) {
    auto file = OpenAudioFile(Mp3File());
    while (file && file->Read(buffer.data(), buffer.size()) == buffer.size()) {
    }
  }
}
BENCHMARK(Mp3DecodeOurs)->Name("Mp3Decode/ours")->Unit(benchmark::kMillisecond);

void Mp3DecodePeer(benchmark::State& state) {
  if (!fs::exists(Mp3File())) return state.SkipWithError("lame is not installed");
  for (auto _ : state)
    if (!Shell("mpg123 -q -t --no-gapless '" + Mp3File().string() + "'")) return state.SkipWithError("mpg123 failed");
}
BENCHMARK(Mp3DecodePeer)->Name("Mp3Decode/peer_mpg123_command")->Unit(benchmark::kMillisecond);

void ClipRender(benchmark::State& state) {
  const fs::path path = Folder() / "clip22.wav";
  if (!fs::exists(path)) WriteWave(path, MakeWaveFormat(1, 2, 22050, 16), Sine(22050 * 5, 2, 440, 22050));
  static const FixedPlaybackContext context;
  std::vector<float> left(512), right(512);
  std::vector<std::uint8_t> work1(512 * 80), work2(512 * 80);
  float* channels[2] = {left.data(), right.data()};
  for (auto _ : state) {
    CWaveFile clip(context, 44100, 512, 2, 1);
    clip.AddRegion(path, 0, 0, 50'000'000, 0, 0);
    for (int p = 0; p < 20; ++p) {
      clip.AddControlPoint(7, p % 2 ? 127 : 60, p * 11025);
      clip.AddControlPoint(10, p % 2 ? 0 : 126, p * 11025);
    }
    for (std::int64_t block = 0; block < 430; ++block) clip.Render(channels, 2, 0, 512, block * 512, work1.data(), work2.data());
    benchmark::DoNotOptimize(left.data());
  }
  state.SetItemsProcessed(state.iterations() * 430 * 512);
}
BENCHMARK(ClipRender)->Name("ClipRender/ours_converted_ramps")->Unit(benchmark::kMillisecond);

void MixFiles() {
  const fs::path a = Folder() / "a.wav", b = Folder() / "b.wav";
  if (fs::exists(a)) return;
  WriteWave(a, MakeWaveFormat(1, 2, 44100, 16), Sine(441000, 2, 440, 44100));
  WriteWave(b, MakeWaveFormat(1, 2, 44100, 16), Sine(441000, 2, 660, 44100));
}

void MixOurs(benchmark::State& state) {
  MixFiles();
  WaveMixJob job;
  job.outputPath = Folder() / "ours-mix.wav";
  job.clips = {{Folder() / "a.wav", 0, 0, 100'000'000}, {Folder() / "b.wav", 0, 0, 100'000'000}};
  for (auto _ : state) {
    CWaveClipMixer mixer;
    if (mixer.Mix(job) != 0) return state.SkipWithError("mix failed");
  }
}
BENCHMARK(MixOurs)->Name("Mix/ours")->Unit(benchmark::kMillisecond);

void MixPeer(benchmark::State& state) {
  MixFiles();
  const std::string command = "sox -m '" + (Folder() / "a.wav").string() + "' '" + (Folder() / "b.wav").string() +
                              "' -b 16 '" + (Folder() / "sox-mix.wav").string() + "'";
  for (auto _ : state)
    if (!Shell(command)) return state.SkipWithError("sox is not installed");
}
BENCHMARK(MixPeer)->Name("Mix/peer_sox_m")->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration and prints peer / ours for the pairs at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs)
      if (!r.error_occurred && r.iterations > 0) m_times[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const std::pair<const char*, const char*> pairs[] = {
        {"RateConvert/ours_linear", "RateConvert/peer_libsamplerate_linear"},
        {"Mp3Decode/ours", "Mp3Decode/peer_mpg123_command"},
        {"Mix/ours", "Mix/peer_sox_m"}};
    for (const auto& [ours, peer] : pairs)
      if (m_times.count(ours) && m_times.count(peer))
        std::printf("%-40s ours %.3f, peer %.3f (same units): peer / ours = %.2f\n", ours, m_times[ours],
                    m_times[peer], m_times[peer] / m_times[ours]);
  }

 private:
  std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(Folder(), ignored);
  return 0;
}
