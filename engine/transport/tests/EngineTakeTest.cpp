// Audio takes through the host audio engine: the transport's windows and count-in reach the
// engine through EngineTransportAudio, the device's input blocks reach the take through the
// engine's block callback, and the engine's recording start refuses step recording.
#include "engine/audio/tests/EngineRig.h"
#include "engine/transport/CAudioTake.h"
#include "engine/transport/EngineTransportAudio.h"
#include "engine/transport/tests/TransportRig.h"
#include "engine/audio/CDocAudioEngine.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using audioengine::testing::EngineRig;

constexpr std::int64_t kSecond = 10'000'000;
constexpr LONG kFrames = 512;

struct EngineTake : ::testing::Test {
  EngineRig rig{4, [] {
                  audioengine::EngineEnvironment environment;
                  environment.takes = &transport::AudioTakes();
                  return environment;
                }()};
  transport::EngineTransportAudio audio{*rig.engine};

  void SetUp() override {
    Settings(0);
    song::SongTrackInfo info;
    ASSERT_TRUE(rig.doc.GetTrackInfo(rig.doc.FindTrackPosition(1), info));
    info.kind = song::kTrackKindAudio;
    info.extWords[1] = 1;
    ASSERT_TRUE(rig.doc.BeginUndo("Setup"));
    ASSERT_NE(rig.doc.SetTrackInfo(rig.doc.FindTrackPosition(1), info, true), nullptr);
    rig.doc.EndUndo(true);
  }
  void Settings(std::uint32_t mode) {
    song::RecordSettings settings = rig.doc.Player().record;
    settings.mode = mode;
    settings.audioFolder = rig.folder.wstring();
    settings.audioFileName = L"Take.wav";
    ASSERT_TRUE(rig.doc.SetRecordSettings(settings));
  }
  /// `blocks` device blocks whose first input channel holds block number + 1 (16-bit steps).
  void Capture(int blocks) {
    std::vector<float> input(kFrames);
    float* inputs[] = {input.data(), input.data()};
    float* outputs[] = {rig.outputs[0].data(), rig.outputs[1].data()};
    for (int n = 0; n < blocks; ++n) {
      std::fill(input.begin(), input.end(), static_cast<float>(n + 1) / 32768.0f);
      rig.core.client->ProcessBlock(0, 2, nullptr, inputs, 2, outputs, 1000000, 0);
    }
  }
  /// The first take event's clip and the frames of its file.
  void TakeOf(std::int64_t& clipStart, std::int64_t& clipEnd, std::uintmax_t& fileBytes) {
    const song::CTrack* track = rig.doc.GetTrack(rig.doc.FindTrackPosition(1));
    ASSERT_EQ(track->Blocks().GetCount(), 1u);
    const song::CBlock& block = *track->Blocks().GetAt(track->Blocks().GetHeadPosition());
    ASSERT_EQ(block.Events().GetCount(), 1u);
    const song::SongWaveRecord* wave = block.Events().GetAt(block.Events().GetHeadPosition())->Wave();
    ASSERT_NE(wave, nullptr);
    clipStart = wave->clipStart;
    clipEnd = wave->clipEnd;
    fileBytes = std::filesystem::file_size(wave->path);
  }
};

TEST_F(EngineTake, RecordsTheInputOfTheScheduledWindowsAfterTheCountIn) {
  ASSERT_EQ(rig.engine->BeginRecording(0, 0), 0);
  audio.SetModeFlags(transport::kAudioModeStart);
  audio.SetRecordRange(kSecond);  // 44100 samples: 87 blocks of 512 dropped
  audio.ScheduleWindow(2 * kSecond, 5 * kSecond, 1);
  EXPECT_EQ(rig.engine->IsRecorderReady(), 1);
  Capture(87 + 60);  // fewer than the writer's ring of 64 blocks holds
  ASSERT_EQ(rig.engine->EndRecording(), 0);
  std::int64_t clipStart = -1, clipEnd = -1;
  std::uintmax_t bytes = 0;
  TakeOf(clipStart, clipEnd, bytes);
  EXPECT_EQ(clipStart, 0);
  EXPECT_EQ(clipEnd, 60 * kFrames * kSecond / 44100);
  EXPECT_EQ(bytes, 44u + 60u * kFrames * 2u) << "a 16-bit mono file of the blocks after the count-in";
}

TEST_F(EngineTake, StepRecordingIsRefused) {
  Settings(1);
  EXPECT_EQ(rig.engine->BeginRecording(0, 0), transport::kAudioTakeStepMode);
  EXPECT_TRUE(std::filesystem::is_empty(rig.folder));
  // The refused take is gone: the audio thread hands it nothing, and nothing is left to end.
  audio.SetModeFlags(transport::kAudioModeStart);
  Capture(4);
  EXPECT_EQ(rig.engine->EndRecording(), audioengine::kEngineFailed);
}

// The song's recording start and stop reach the engine through the transport's services.
TEST(SongAudioRecording, StartsAndEndsTheTakesOfArmedAudioTracks) {
  audioengine::EngineEnvironment environment;
  environment.takes = &transport::AudioTakes();
  audioengine::InstallAudioEngineFactory(&environment);
  {
    audioengine::testing::TestCore core;
    transport::testing::TransportRig rig(transport::testing::TransportRig::Setup{&core});
    ASSERT_NE(rig.doc.AudioEngine(), nullptr);
    char name[] = "/tmp/zolm-songtake-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    const std::filesystem::path folder = name;
    song::RecordSettings settings = rig.doc.Player().record;
    settings.audioFolder = folder.wstring();
    settings.audioFileName = L"Song.wav";
    for (std::uint32_t mode : {1u, 0u}) {
      SCOPED_TRACE(mode);
      settings.mode = mode;
      ASSERT_TRUE(rig.doc.SetRecordSettings(settings));
      song::SongTrackInfo info;
      ASSERT_TRUE(rig.doc.GetTrackInfo(rig.Track(1), info));
      info.kind = song::kTrackKindAudio;
      info.extWords[1] = 1;
      ASSERT_NE(rig.doc.SetTrackInfo(rig.Track(1), info, true), nullptr);
      const bool started = rig.doc.SetTransportState(song::kRecording);
      EXPECT_EQ(rig.doc.IsAudioRecording(), mode == 0);
      if (mode == 1) {
        EXPECT_FALSE(started && (rig.doc.TransportBits() & song::kRecording)) << "step mode records no audio";
        EXPECT_TRUE(std::filesystem::is_empty(folder));
      }
      rig.doc.SetTransportState(0);
      EXPECT_FALSE(rig.doc.IsAudioRecording());
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "Song.wav")) << "the take's file is in place";
    std::filesystem::remove_all(folder);
  }
  audioengine::InstallAudioEngineFactory(nullptr);
}

} // namespace
