// Audio engine benchmarks:
//   AudioBlock: the audio thread's time for one 512-frame block with 32 stereo clip tracks
//     playing (the goal is under 10 % of the block, 1.16 ms at 44100 Hz: the counter
//     "block_share" gives the share). The render worker is kept ahead outside the timing.
//   RenderStep: the render worker's throughput, 32 stereo clip tracks rendering one step of
//     32 blocks each (frames per second per track in "items").
// Their floors: for the block, the 32 tracks' rendered stereo blocks, held in plain buffers,
// summed into the outputs the tracks play to; for the step, the clip's 16-bit frames, held in
// memory (ours reads them from the wave file, which the system has cached), converted to float
// into each track's buffer.
#include "engine/audio/tests/EngineRig.h"

#include <benchmark/benchmark.h>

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

constexpr std::size_t kBlockFrames = 512;

void AudioBlockFloor(benchmark::State& state) {
  // Each track's rendered block (left, right) and the 16 outputs, track t on outputs 2 (t % 8)
  // and the next.
  std::vector<std::vector<float>> rendered(2 * kTracks, std::vector<float>(kBlockFrames));
  for (std::size_t c = 0; c < rendered.size(); ++c)
    for (std::size_t i = 0; i < kBlockFrames; ++i) rendered[c][i] = TestSample(i, static_cast<int>(c % 2)) / 32768.0f;
  std::vector<std::vector<float>> outputs(16, std::vector<float>(kBlockFrames));
  for (auto _ : state) {
    for (auto& output : outputs) std::fill(output.begin(), output.end(), 0.0f);
    for (int t = 0; t < kTracks; ++t)
      for (int side = 0; side < 2; ++side) {
        float* out = outputs[static_cast<std::size_t>(2 * (t % 8) + side)].data();
        const float* in = rendered[static_cast<std::size_t>(2 * t + side)].data();
        for (std::size_t i = 0; i < kBlockFrames; ++i) out[i] += in[i];
      }
    benchmark::DoNotOptimize(outputs[0].data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(AudioBlockFloor)->Name("AudioBlock/floor:ring-sum")->Iterations(1500)->Unit(benchmark::kMicrosecond);

void RenderStep(benchmark::State& state) {
  audiofiles::FixedPlaybackContext context;
  const auto folder = std::filesystem::temp_directory_path() / "zolm-audioengine-bench";
  std::filesystem::create_directories(folder);
  const auto path = MakeClip(folder);
  constexpr std::uint32_t kStep = 32 * 512;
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
        mixer->AddClip(1, path.string(), 0, 0, TimeOfFrame(kClipFrames, kRate), 0, 0);
      state.ResumeTiming();
    }
    const std::uint32_t offset = (position / kStep) % 2 * kStep;
    for (auto& mixer : mixers) mixer->Render(offset, kStep, position);
    position += kStep;
  }
  state.SetItemsProcessed(state.iterations() * kStep * kTracks);
  std::error_code error;
  std::filesystem::remove_all(folder, error);
}
BENCHMARK(RenderStep)->Name("RenderStep/ours")->Unit(benchmark::kMillisecond);

void RenderStepFloor(benchmark::State& state) {
  const std::vector<std::int16_t> clip = ClipSamples();
  constexpr std::size_t kStep = 32 * 512;
  std::vector<std::vector<float>> tracks(kTracks, std::vector<float>(2 * 2 * kStep));
  std::size_t position = 0;
  for (auto _ : state) {
    const std::size_t offset = (position / kStep) % 2 * kStep;
    const std::size_t from = position % (kClipFrames - kStep);
    for (auto& track : tracks) {
      float* out = track.data() + 2 * offset;
      const std::int16_t* in = clip.data() + 2 * from;
      for (std::size_t i = 0; i < 2 * kStep; ++i) out[i] = in[i] * (1.0f / 32768.0f);
      benchmark::DoNotOptimize(out);
    }
    position += kStep;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kStep * kTracks));
}
BENCHMARK(RenderStepFloor)->Name("RenderStep/floor:sample-convert")->Unit(benchmark::kMillisecond);

} // namespace
