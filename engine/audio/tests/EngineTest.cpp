// The engine on its test core: blocks are driven by the test through the core's callback, so
// every result is sample-exact.
#include "engine/audio/tests/EngineRig.h"

#include "platform/sys/FakeEventLog.h"
#include "platform/sys/FakeMessageTarget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace audioengine::testing {
namespace {

constexpr std::uint32_t kEngineRate = 44100;
constexpr std::size_t kEngineBlock = 512;

/// Pre-renders the ring as the transport does before it starts.
void PreRender(CAudioEngine& engine) {
  while (engine.RenderTracks()) {
    if (engine.RenderedBlocks() >= engine.RingBlocks()) break;
  }
}

std::filesystem::path StereoClip(EngineRig& rig, std::size_t frames, const char* name = "clip.wav") {
  std::vector<std::int16_t> samples;
  for (std::size_t i = 0; i < frames; ++i) {
    samples.push_back(TestSample(i, 0));
    samples.push_back(TestSample(i, 1));
  }
  const auto path = rig.folder / name;
  WriteWave(path, 2, kEngineRate, samples);
  return path;
}

AudioClipRecord Clip(std::uint32_t track, std::uint32_t id, const std::filesystem::path& path, std::int64_t startFrame,
                     std::size_t frames) {
  AudioClipRecord clip;
  clip.mixerTrackId = track;
  clip.outputIndex = 0;
  clip.trackKey = track;
  clip.clipId = id;
  clip.name = path.string();
  clip.start = TimeOfFrame(startFrame, kEngineRate);
  clip.sourceStart = 0;
  clip.sourceEnd = TimeOfFrame(static_cast<std::int64_t>(frames), kEngineRate);
  clip.channels = 2;
  return clip;
}

TEST(AudioEngine, ClipStartsAtItsScheduledFrameSampleExact) {
  EngineRig rig;
  rig.AllTracksSound();
  const auto path = StereoClip(rig, 3000);
  // Clips come before the window they fall into: their start counts from its beginning.
  ASSERT_EQ(rig.engine->AddTrackClip(Clip(rig.TrackId(33), 7, path, 1234, 3000)), 1);
  rig.StartPlayback(2.0);
  PreRender(*rig.engine);
  EXPECT_EQ(rig.engine->RenderedBlocks(), 64);
  rig.engine->SetModeFlags(kModeRunning | kModeStartCommand1);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(rig.Block(), S_OK);
  ASSERT_EQ(rig.core.transportCalls.size(), 1u) << "the first block starts the core clock";
  EXPECT_EQ(rig.core.transportCalls[0].first, 1);
  const auto& left = rig.mixer.channels[0];
  const auto& right = rig.mixer.channels[1];
  for (std::size_t i = 0; i < 1234; ++i) ASSERT_EQ(left[i], 0.0f) << i;
  for (std::size_t i = 0; i < 3000; ++i) {
    ASSERT_EQ(left[1234 + i], TestSample(i, 0) / 32768.0f) << i;
    ASSERT_EQ(right[1234 + i], TestSample(i, 1) / 32768.0f) << i;
  }
  for (std::size_t i = 1234 + 3000; i < 10 * kEngineBlock; ++i) ASSERT_EQ(left[i], 0.0f) << i;
  EXPECT_EQ(rig.engine->PlayedBlocks(), 10);
}

TEST(AudioEngine, SilentTrackIsNotMixedAndReportsNoLevel) {
  EngineRig rig;
  std::vector<std::uint32_t> words(rig.doc.GetTrackCount(), 0);
  words[33] = 1;
  rig.engine->SetTrackStates(static_cast<std::uint32_t>(words.size()), words.data());
  rig.engine->AddTrackClip(Clip(rig.TrackId(33), 1, StereoClip(rig, 2000), 0, 2000));
  rig.StartPlayback(2.0);
  PreRender(*rig.engine);
  rig.engine->SetModeFlags(kModeRunning | kModeStartCommand1);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(rig.Block(), S_OK);
  for (float sample : rig.mixer.channels[0]) ASSERT_EQ(sample, 0.0f);
  float level = -1;
  EXPECT_EQ(rig.engine->GetTrackPort(rig.TrackId(33), level), 0);
  EXPECT_EQ(level, -1);
}

TEST(AudioEngine, IdleBlocksMoveNoCounter) {
  EngineRig rig;
  rig.StartPlayback(1.0);
  PreRender(*rig.engine);
  for (int i = 0; i < 5; ++i) ASSERT_EQ(rig.Block(), S_OK);
  EXPECT_EQ(rig.engine->PlayedBlocks(), 0);
  EXPECT_EQ(rig.mixer.blocks.load(), 5) << "the mixer still gets every block";
}

/// An engine whose main window is a fake message target, its tracks sounding, started on a
/// first window of `firstWindow` (100 ns) that covers one of the ring's two render steps.
class StartedOnOneStep {
 public:
  explicit StartedOnOneStep(std::int64_t firstWindow) {
    environment.mainWindow = sys::RegisterMessageTarget(target);
    rig = std::make_unique<EngineRig>(4, environment);
    rig->AllTracksSound();
    rig->engine->ResetPosition();
    rig->engine->ScheduleWindow(0, firstWindow, false);
    PreRender(*rig->engine);
    rendered = rig->engine->RenderedBlocks();
    rig->engine->SetModeFlags(kModeRunning | kModeStartCommand1);
  }
  ~StartedOnOneStep() {
    rig.reset();
    sys::UnregisterMessageTarget(environment.mainWindow);
  }

  std::shared_ptr<sys::FakeMessageTarget> target = std::make_shared<sys::FakeMessageTarget>();
  EngineEnvironment environment;
  std::unique_ptr<EngineRig> rig;
  std::int64_t rendered = 0;  ///< blocks rendered before the first block played
};

TEST(AudioEngine, StalledWorkerPostsOnceAndItsBlocksFailAndAreCountedInTheEventLog) {
  sys::FakeEventLog log;
  sys::ScopedEventLogSink sink{log};
  // Only one render step's worth is scheduled: the worker can render nothing further.
  StartedOnOneStep started(TimeOfFrame(32 * kEngineBlock, kEngineRate));
  EngineRig& rig = *started.rig;
  const auto& target = started.target;
  ASSERT_EQ(started.rendered, 32);
  for (int i = 0; i < 32; ++i) ASSERT_EQ(rig.Block(), S_OK);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rig.Block(), E_FAIL);
  const auto messages = target->WaitForMessages(1, 1000);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, kMsgAudioDevice);
  EXPECT_EQ(messages[0].wParam, 0u);
  EXPECT_EQ(messages[0].lParam, kCodeUnderrun);
  EXPECT_EQ(rig.mixer.blocks.load(), 32) << "failed blocks reach no mixer: the core silences them";
  ASSERT_EQ(rig.engine->StopStreaming(), 1);
  rig.engine->StopStreaming();  // a second stop has nothing more to count
  std::vector<std::string> texts;
  for (const sys::EventRecord& record : log.Records()) texts.push_back(record.strings.at(0));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].rfind("Audio engine: 5 late blocks;", 0), 0u) << texts[0];
}

TEST(AudioEngine, AStepTheStartCouldNotRenderIsRenderedOnceScheduledSoTheRingKeepsItsLead) {
  // A play starts with half a second scheduled, as the transport's first window is.
  StartedOnOneStep started(5'000'000);
  EngineRig& rig = *started.rig;
  ASSERT_EQ(started.rendered, 32);
  // The transport's next windows cover the second step before the audio thread asks for it.
  rig.engine->ScheduleWindow(5'000'000, 20'000'000, false);
  EXPECT_TRUE(WaitFor([&] { return rig.engine->RenderedBlocks() == 64; }, 5.0))
      << rig.engine->RenderedBlocks() << " blocks rendered: the ring holds both steps before a block plays";
  // With the whole lead, a worker held up for most of a step still leaves nothing to miss.
  for (int i = 0; i < 40; ++i) ASSERT_EQ(rig.Block(), S_OK) << "block " << i;
  EXPECT_TRUE(started.target->WaitForMessages(1, 100).empty()) << "no underrun was posted";
}

TEST(AudioEngine, ScheduledSamplesComeFromTheSummedTime) {
  EngineRig rig;
  rig.engine->ResetPosition();
  // 1000 windows of 1/3 ms: each alone truncates to 14 samples, together they make 14700.
  std::int64_t t = 0;
  for (int i = 0; i < 1000; ++i, t += 3333) rig.engine->ScheduleWindow(t, t + 3333, false);
  EXPECT_EQ(rig.engine->ScheduledSamples(), 3333LL * 1000 * kEngineRate / 10'000'000);
  ASSERT_NE(rig.engine->Sequencer(), nullptr);
  EXPECT_EQ(rig.engine->Sequencer()->ScheduledSamples(), rig.engine->ScheduledSamples());
}

TEST(AudioEngine, WaveRecordingResultCodes) {
  EngineRig rig;
  EXPECT_EQ(rig.engine->StopWaveRecording(), kEngineFailed);
  ASSERT_EQ(rig.engine->StartWaveRecording(rig.folder / "take.wav"), 0);
  EXPECT_EQ(rig.engine->StartWaveRecording(rig.folder / "other.wav"), kEngineWaveBusy);
  EXPECT_EQ(rig.engine->StopWaveRecording(), 0);
  EXPECT_TRUE(std::filesystem::exists(rig.folder / "take.wav"));
}

TEST(AudioEngine, RekeyWithEqualIdsAndModeFlags) {
  EngineRig rig;
  EXPECT_EQ(rig.engine->RekeyTrack(5, 5), 1);
  rig.engine->SetModeFlags(0xFFFFFFFF);
  EXPECT_EQ(rig.engine->ModeFlags(), ~kModeKeptBySetModeFlags);
  rig.engine->SetModeFlags(0);
  EXPECT_EQ(rig.engine->ModeFlags(), 0u);
}

} // namespace
} // namespace audioengine::testing
