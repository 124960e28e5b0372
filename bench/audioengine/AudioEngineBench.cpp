// Audio engine benchmarks:
//   AudioBlock: the audio thread's time for one 512-frame block with 32 stereo clip tracks
//     playing (the goal is under 10 % of the block, 1.16 ms at 44100 Hz: the counter
//     "block_share" gives the share). The render worker is kept ahead outside the timing.
//   RenderStep: the render worker's throughput, 32 stereo clip tracks rendering one step of
//     32 blocks each (frames per second per track in "items").
#include "engine/audio/tests/EngineRig.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

using namespace audioengine;
using namespace audioengine::testing;

constexpr std::uint32_t kRate = 44100;
constexpr int kTracks = 32;
constexpr std::size_t kClipFrames = 44100 * 20;

std::filesystem::path MakeClip(const std::filesystem::path& folder) {
  std::vector<std::int16_t> samples;
  samples.reserve(kClipFrames * 2);
  for (std::size_t i = 0; i < kClipFrames; ++i) {
    samples.push_back(TestSample(i, 0));
    samples.push_back(TestSample(i, 1));
  }
  const auto path = folder / "bench.wav";
  WriteWave(path, 2, kRate, samples);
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
BENCHMARK(AudioBlock)->Iterations(1500)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(RenderStep)->Unit(benchmark::kMillisecond);

} // namespace
