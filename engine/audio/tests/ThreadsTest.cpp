// The engine's threads together: a block thread stands in for the core's audio thread while
// the test plays, locates, stops, changes tracks and mixer inputs, auditions and finally
// shuts the engine down, in loops. Small enough to run under ThreadSanitizer.
#include "engine/audio/CClickWaveFile.h"
#include "engine/audio/tests/EngineRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace audioengine::testing {
namespace {

constexpr std::uint32_t kRate = 44100;

TEST(AudioEngineThreads, PlayLocateStopChangeAndShutDownWhileBlocksRun) {
  for (int round = 0; round < 3; ++round) {
    auto rig = std::make_unique<EngineRig>(4);
    rig->mixer.keep = false;
    std::vector<std::int16_t> samples;
    for (std::size_t i = 0; i < 20000; ++i) {
      samples.push_back(TestSample(i, 0));
      samples.push_back(TestSample(i, 1));
    }
    const auto path = rig->folder / "threads.wav";
    WriteWave(path, 2, kRate, samples);

    std::atomic<bool> stop{false};
    std::atomic<long> blocks{0};
    std::thread audio([&] {
      while (!stop.load()) {
        rig->Block();
        blocks.fetch_add(1);
        std::this_thread::yield();
      }
    });

    for (int loop = 0; loop < 6; ++loop) {
      // Play from a position: reset, clips, a window, pre-render, run.
      rig->engine->SetModeFlags(0);
      rig->engine->RemoveAllTracks();
      rig->engine->ResetPosition();
      rig->AllTracksSound();
      for (int t = 0; t < 3; ++t) {
        AudioClipRecord clip;
        clip.mixerTrackId = clip.trackKey = rig->TrackId(33 + t);
        clip.outputIndex = 2 * (t % 2);
        clip.clipId = 1 + t;
        clip.name = path.string();
        clip.start = TimeOfFrame(500 * t, kRate);
        clip.sourceEnd = TimeOfFrame(20000, kRate);
        rig->engine->AddTrackClip(clip);
      }
      AudioClipRecord click;
      click.clipId = 50;
      click.name = kClickHigh;
      click.sourceEnd = 370068;
      rig->engine->AddTrackClip(click);
      rig->engine->ScheduleWindow(0, 10'000'000, false);
      rig->engine->RenderTracks();
      rig->engine->RenderTracks();
      rig->engine->SetModeFlags(kModeRunning | kModeStartCommand1);
      // Changes while it plays: track states, a renamed track, mixer inputs, an audition.
      rig->engine->SetTrackStates(0, nullptr);
      rig->AllTracksSound();
      rig->engine->RekeyTrack(rig->TrackId(35), rig->TrackId(36));
      rig->engine->SetInputBuffers(&rig->mixer, 2 + loop % 3);
      if (rig->engine->BeginMixdown()) {
        rig->engine->AddMixdownClip(0, path.string(), 0, 0, TimeOfFrame(5000, kRate));
        rig->engine->RunMixdown(true);
      }
      const long until = blocks.load() + 40;
      while (blocks.load() < until) std::this_thread::yield();
      rig->engine->RunMixdown(false);
      rig->engine->RemoveTrackClip(rig->TrackId(33), 1);
    }
    stop.store(true);
    audio.join();
    EXPECT_GT(blocks.load(), 200);
    rig.reset();
  }
}

} // namespace
} // namespace audioengine::testing
