// Audio engine benchmarks:
//   AudioBlock: the audio thread's time for one 512-frame block with 32 stereo clip tracks
//     playing (the goal is under 10 % of the block, 1.16 ms at 44100 Hz: the counter
//     "block_share" gives the share). The render worker is kept ahead outside the timing.
//   RenderStep: the render worker's throughput, 32 stereo clip tracks rendering one step of
//     32 blocks each (frames per second per track in "items").
// Their floors do the same work without the engine around it. For the block: every track's
// two ring channels, as long as the engine's rings, read one block further each iteration
// (wrapping at the ring's end) and summed into the outputs the tracks play to. For the step:
// every track reads the step's 16-bit frames from the same wave file (one read per track from
// a descriptor of its own, the file in the page cache as for ours), zeroes the step in its two
// channel buffers and adds the frames into them as floats; the clip starts again from its
// first frame once it ended, as ours is added again.
#include "engine/audio/tests/EngineRig.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using namespace audioengine;
using namespace audioengine::testing;

constexpr std::uint32_t kRate = 44100;
constexpr int kTracks = 32;
constexpr std::size_t kClipFrames = 44100 * 20;
constexpr std::size_t kBlockFrames = 512;
/// The blocks of each track's ring in the rig's engine.
constexpr std::size_t kRingBlocks = 64;
/// The frames the render worker renders at a time: 32 blocks.
constexpr std::size_t kStepFrames = 32 * kBlockFrames;

/// The clip's interleaved stereo samples.
std::vector<std::int16_t> ClipSamples() {
  std::vector<std::int16_t> samples;
  samples.reserve(kClipFrames * 2);
  for (std::size_t i = 0; i < kClipFrames; ++i) {
    samples.push_back(TestSample(i, 0));
    samples.push_back(TestSample(i, 1));
  }
  return samples;
}

std::filesystem::path MakeClip(const std::filesystem::path& folder) {
  const auto path = folder / "bench.wav";
  WriteWave(path, 2, kRate, ClipSamples());
  return path;
}

/// The clip's wave file in a folder of its own, removed with it.
struct ClipFolder {
  ClipFolder() : folder(std::filesystem::temp_directory_path() / "zolm-audioengine-bench") {
    std::filesystem::create_directories(folder);
    wave = MakeClip(folder);
  }
  ~ClipFolder() {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
  std::filesystem::path folder;
  std::filesystem::path wave;
};

AudioClipRecord TrackClip(EngineRig& rig, int track, const std::filesystem::path& path) {
  AudioClipRecord clip;
  clip.mixerTrackId = clip.trackKey = rig.TrackId(33 + track);
  clip.outputIndex = 2 * (track % 8);
  clip.clipId = 1;
  clip.name = path.string();
  clip.sourceEnd = TimeOfFrame(kClipFrames, kRate);
  return clip;
}

void AudioBlock(benchmark::State& state) {
  EngineRig rig(16);
  rig.mixer.keep = false;
  if (rig.engine->RingBlocks() != kRingBlocks) return state.SkipWithError("the floor's rings are not the engine's");
  rig.AllTracksSound();
  const auto path = MakeClip(rig.folder);
  for (int t = 0; t < kTracks; ++t) rig.engine->AddTrackClip(TrackClip(rig, t, path));
  rig.StartPlayback(kClipFrames / double(kRate));
  while (rig.engine->RenderTracks() && rig.engine->RenderedBlocks() < rig.engine->RingBlocks()) {
  }
  rig.engine->SetModeFlags(kModeRunning | kModeStartCommand1);
  double seconds = 0;
  std::int64_t blocks = 0;
  for (auto _ : state) {
    if (rig.engine->RenderedBlocks() <= rig.engine->PlayedBlocks()) {
      state.PauseTiming();
      while (rig.engine->RenderedBlocks() <= rig.engine->PlayedBlocks())
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      state.ResumeTiming();
    }
    const auto began = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(rig.Block());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    ++blocks;
    if (rig.engine->PlayedBlocks() * 512 + 64 * 512 >= static_cast<std::int64_t>(kClipFrames)) {
      state.SkipWithError("clip too short for this many iterations");
      break;
    }
  }
  if (blocks) state.counters["block_share"] = seconds / blocks / (512.0 / kRate);
}
BENCHMARK(AudioBlock)->Name("AudioBlock/ours")->Iterations(1500)->Unit(benchmark::kMicrosecond);

void AudioBlockFloor(benchmark::State& state) {
  // Each track's ring (left, right) and the 16 outputs, track t on outputs 2 (t % 8) and the
  // next.
  constexpr std::size_t kRingFrames = kRingBlocks * kBlockFrames;
  std::vector<std::vector<float>> rings(2 * kTracks, std::vector<float>(kRingFrames));
  for (std::size_t c = 0; c < rings.size(); ++c)
    for (std::size_t i = 0; i < kRingFrames; ++i) rings[c][i] = TestSample(i, static_cast<int>(c % 2)) / 32768.0f;
  std::vector<std::vector<float>> outputs(16, std::vector<float>(kBlockFrames));
  std::size_t block = 0;
  for (auto _ : state) {
    const std::size_t offset = block++ % kRingBlocks * kBlockFrames;
    for (auto& output : outputs) std::fill(output.begin(), output.end(), 0.0f);
    for (int t = 0; t < kTracks; ++t)
      for (int side = 0; side < 2; ++side) {
        float* out = outputs[static_cast<std::size_t>(2 * (t % 8) + side)].data();
        const float* in = rings[static_cast<std::size_t>(2 * t + side)].data() + offset;
        for (std::size_t i = 0; i < kBlockFrames; ++i) out[i] += in[i];
      }
    benchmark::DoNotOptimize(outputs[0].data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(AudioBlockFloor)->Name("AudioBlock/floor:ring-sum")->Iterations(1500)->Unit(benchmark::kMicrosecond);

void RenderStep(benchmark::State& state) {
  audiofiles::FixedPlaybackContext context;
  const ClipFolder clip;
  constexpr auto kStep = static_cast<std::uint32_t>(kStepFrames);
  std::vector<std::uint8_t> work1(kStep * 80), work2(kStep * 80);
  std::vector<std::unique_ptr<CAudioTrackMixer>> mixers;
  for (int t = 0; t < kTracks; ++t) {
    mixers.push_back(std::make_unique<CAudioTrackMixer>(context, kRate, 2 * kStep, t + 1, 0, 2, 0, work1.data(),
                                                        work2.data()));
    mixers.back()->AllocBuffers(2 * kStep);
  }
  std::int64_t position = 0;
  for (auto _ : state) {
    if (mixers[0]->ClipCount() == 0) {
      state.PauseTiming();
      for (auto& mixer : mixers)
        mixer->AddClip(1, clip.wave.string(), 0, 0, TimeOfFrame(kClipFrames, kRate), 0, 0);
      state.ResumeTiming();
    }
    const std::uint32_t offset = (position / kStep) % 2 * kStep;
    for (auto& mixer : mixers) mixer->Render(offset, kStep, position);
    position += kStep;
  }
  state.SetItemsProcessed(state.iterations() * kStep * kTracks);
}
BENCHMARK(RenderStep)->Name("RenderStep/ours")->Unit(benchmark::kMillisecond);

/// The bytes before the samples in the files WriteWave writes.
constexpr off_t kWaveHeaderBytes = 44;

void RenderStepFloor(benchmark::State& state) {
  const ClipFolder clip;
  // One descriptor per track, as each track's clip opens the file for itself.
  std::vector<int> files;
  for (int t = 0; t < kTracks; ++t) files.push_back(::open(clip.wave.c_str(), O_RDONLY | O_CLOEXEC));
  // Each track's two channel buffers, two steps long as ours are, and the frames read.
  std::vector<std::vector<float>> channels(2 * kTracks, std::vector<float>(2 * kStepFrames));
  std::vector<std::int16_t> samples(2 * kStepFrames);
  constexpr std::size_t kClipSteps = (kClipFrames + kStepFrames - 1) / kStepFrames;
  std::size_t position = 0;
  for (auto _ : state) {
    const std::size_t offset = position / kStepFrames % 2 * kStepFrames;
    const std::size_t from = position % (kClipSteps * kStepFrames);
    const std::size_t frames = std::min(kStepFrames, kClipFrames - from);
    const std::size_t bytes = frames * 2 * sizeof(std::int16_t);
    for (int t = 0; t < kTracks; ++t) {
      const off_t at = kWaveHeaderBytes + static_cast<off_t>(from * 2 * sizeof(std::int16_t));
      if (::pread(files[static_cast<std::size_t>(t)], samples.data(), bytes, at) != static_cast<ssize_t>(bytes)) {
        // The loop ends at its next test; the descriptors are closed below.
        state.SkipWithError("the floor cannot read the clip");
        break;
      }
      for (int side = 0; side < 2; ++side) {
        float* out = channels[static_cast<std::size_t>(2 * t + side)].data() + offset;
        std::fill_n(out, kStepFrames, 0.0f);
        for (std::size_t i = 0; i < frames; ++i) out[i] += samples[2 * i + static_cast<std::size_t>(side)] * (1.0f / 32768.0f);
        benchmark::DoNotOptimize(out);
      }
    }
    position += kStepFrames;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kStepFrames * kTracks));
  for (const int file : files) ::close(file);
}
BENCHMARK(RenderStepFloor)->Name("RenderStep/floor:read-convert-add")->Unit(benchmark::kMillisecond);

} // namespace
