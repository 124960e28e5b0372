// The document's engine calls with the engine factory installed, over the test core.
#include "engine/audio/CDocAudioEngine.h"
#include "engine/audio/tests/EngineRig.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace audioengine::testing {
namespace {

class Services final : public song::ISongServices {
 public:
  std::vector<std::uint32_t> shown;
  int ShowMessage(std::uint32_t stringId, std::uint32_t) override {
    shown.push_back(stringId);
    return song::kIdOk;
  }
};

TEST(DocumentAudioEngine, AttachingTheCoreStartsTheEngineAndDetachingReleasesIt) {
  EngineEnvironment environment;
  InstallAudioEngineFactory(&environment);
  Services services;
  TestCore core;
  {
    song::CVelmoDoc doc(&services);
    EXPECT_EQ(doc.StartWaveRecording("x.wav"), E_FAIL) << "no engine yet";
    doc.AttachCore(&core);
    ASSERT_NE(doc.AudioEngine(), nullptr);
    ASSERT_NE(core.client, nullptr) << "the engine is the core's audio client";
    std::uint32_t first = 9, block = 0;
    ASSERT_TRUE(doc.GetAudioFormat(first, block));
    EXPECT_EQ(block, 512u);
    const auto folder = std::filesystem::temp_directory_path();
    const auto path = folder / ("zolm-doc-engine-" + std::to_string(::getpid()) + ".wav");
    EXPECT_EQ(doc.StartWaveRecording(path), S_OK);
    EXPECT_EQ(doc.StartWaveRecording(path), E_FAIL);
    EXPECT_EQ(services.shown, (std::vector<std::uint32_t>{4015})) << "Executing Mixdown";
    EXPECT_EQ(doc.StopWaveRecording(), S_OK);
    std::filesystem::remove(path);
    doc.OnAudioDeviceMessage(1, 0x80000000);
    EXPECT_EQ(services.shown.back(), 3038u);
    doc.OnAudioDeviceMessage(2, 0x40000000);
    EXPECT_EQ(services.shown.size(), 2u) << "an overload while stopped shows nothing";
    EXPECT_TRUE(doc.SetAudioMode(song::kAudioOn | song::kAudioSuspended));
    EXPECT_EQ(doc.PostEngineNotice(false), S_OK);
    doc.AttachCore(nullptr);
    EXPECT_EQ(doc.AudioEngine(), nullptr);
    EXPECT_EQ(core.client, nullptr) << "released as the core's client";
    EXPECT_FALSE(doc.SetAudioMode(song::kAudioOn)) << "no engine";
    EXPECT_EQ(doc.PostEngineNotice(true), E_FAIL);
  }
  InstallAudioEngineFactory(nullptr);
}

TEST(DocumentAudioEngine, ArmedAudioTracksRecordOnlyWithAudioOn) {
  EngineEnvironment environment;
  InstallAudioEngineFactory(&environment);
  Services services;
  TestCore core;
  {
    song::CVelmoDoc doc(&services);
    doc.AttachCore(&core);
    ASSERT_NE(doc.AudioEngine(), nullptr);
    EXPECT_FALSE(doc.HasArmedAudioTrack());
    ASSERT_TRUE(doc.SetAudioMode(0));
    EXPECT_TRUE(doc.StartRecorder()) << "nothing armed: MIDI recording needs no audio";
    doc.StopRecorder();

    song::SongTrackInfo info;
    ASSERT_TRUE(doc.GetTrackInfo(doc.FindTrackPosition(3), info));
    info.kind = song::kTrackKindAudio;
    info.extWords[1] = 1;
    ASSERT_TRUE(doc.BeginUndo("Arm"));
    ASSERT_NE(doc.SetTrackInfo(doc.FindTrackPosition(3), info, true), nullptr);
    doc.EndUndo(true);
    EXPECT_TRUE(doc.HasArmedAudioTrack());
    EXPECT_FALSE(doc.StartRecorder());
    EXPECT_FALSE(doc.HasRecorder());
    EXPECT_EQ(services.shown, (std::vector<std::uint32_t>{4017})) << "Audio Device is disabled";
    ASSERT_TRUE(doc.SetAudioMode(song::kAudioOn));
    EXPECT_TRUE(doc.StartRecorder());
    EXPECT_EQ(doc.StopRecorder(), 1);
    doc.AttachCore(nullptr);
  }
  InstallAudioEngineFactory(nullptr);
}

} // namespace
} // namespace audioengine::testing
