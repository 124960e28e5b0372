// Audio recorded through the real device core, found under "Software\Corvane\Zolm\Core" and
// loaded from the zolmheart module: the offline device's input plays a stereo wave file that
// the test writes, at the device clock's pace, while the song records its armed audio tracks
// through its own audio engine: two tracks, one per input channel, or one track on a stereo
// input. sox reads the take files back.
#include "core/tests/CoreModule.h"
#include "engine/audio/CAudioDriverItem.h"
#include "engine/audio/CDocAudioEngine.h"
#include "engine/audio/tests/EngineRig.h"
#include "audiofiles/tests/AudioTestSupport.h"
#include "engine/transport/CAudioTake.h"
#include "engine/transport/tests/TransportRig.h"
#include "platform/audio/OfflineBackend.h"
#include "platform/audio/OfflineCapture.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <thread>

namespace {

using audioengine::testing::TestSample;
using transport::testing::TransportRig;

constexpr std::uint32_t kRate = 44100;
constexpr std::size_t kInputFrames = 10 * kRate;
/// How long the test records, by the wall clock.
constexpr std::chrono::milliseconds kRecordTime{1500};

/// The 16-bit samples of a mono file as sox decodes them.
std::vector<std::int16_t> SoxSamples(const std::filesystem::path& wave) {
  const std::vector<std::uint8_t> raw = audiofiles::testing::SoxRaw(wave);
  std::vector<std::int16_t> out(raw.size() / 2);
  std::memcpy(out.data(), raw.data(), out.size() * 2);
  return out;
}

std::string SoxInfo(const std::filesystem::path& wave, const char* option) {
  std::string out;
  audiofiles::testing::RunCommand("sox --i " + std::string(option) + " " + audiofiles::testing::Quote(wave), &out);
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

/// The input frame at which `samples` of `channel` start, or -1 when they are no unbroken
/// stretch of the input.
std::int64_t StretchOfInput(const std::vector<std::int16_t>& samples, int channel) {
  if (samples.empty()) return -1;
  for (std::size_t first = 0; first + samples.size() <= kInputFrames; ++first) {
    if (TestSample(first, channel) != samples[0]) continue;
    std::size_t k = 1;
    while (k < samples.size() && TestSample(first + k, channel) == samples[k]) ++k;
    if (k == samples.size()) return static_cast<std::int64_t>(first);
  }
  return -1;
}

struct Take {
  std::filesystem::path file;
  std::int64_t clipStart = 0, clipEnd = 0;
};

/// The take events of track `index`.
std::vector<Take> TakesOf(song::CVelmoDoc& doc, std::int32_t index) {
  std::vector<Take> out;
  const song::CTrack* track = doc.GetTrack(doc.FindTrackPosition(index));
  for (song::Position b = track->Blocks().GetHeadPosition(); b; b = b->next) {
    const song::CBlock& block = *track->Blocks().GetAt(b);
    for (song::Position e = block.Events().GetHeadPosition(); e; e = e->next)
      if (const song::SongWaveRecord* wave = block.Events().GetAt(e)->Wave())
        out.push_back({wave->path, wave->clipStart, wave->clipEnd});
  }
  return out;
}

/// The 16-bit samples of the input file's channel `channel`, frames `first` on, as many as `count`.
std::vector<std::int16_t> InputStretch(std::int64_t first, std::size_t count, int channel) {
  std::vector<std::int16_t> out;
  for (std::size_t k = 0; k < count; ++k) out.push_back(TestSample(static_cast<std::size_t>(first) + k, channel));
  return out;
}

// The real device core with the offline input playing a stereo file of the test's samples, and
// a song recording its armed audio tracks through its own audio engine for 1.5 s of wall clock.
// The test's mixer takes the engine's inputs: its input n records device input n, all mono or
// all linked to stereo.
class OfflineRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!audiofiles::testing::HaveTool("sox")) GTEST_SKIP() << "sox is not installed";
    std::vector<std::int16_t> input;
    for (std::size_t i = 0; i < kInputFrames; ++i) {
      input.push_back(TestSample(i, 0));
      input.push_back(TestSample(i, 1));
    }
    const std::string inputPath = m_home.PathOf("input.wav");
    audioengine::testing::WriteWave(inputPath, 2, kRate, input);
    m_offlineInput.emplace("ZOLM_OFFLINE_INPUT", inputPath);
    ASSERT_TRUE(core::testing::RegisterCoreModule());
    m_core = core::testing::FindCore();
    ASSERT_TRUE(m_core) << com::LastLoadError();
    ASSERT_EQ(m_core->QueryInterface(IID_ICoreAudio, reinterpret_cast<void**>(m_audio.Put())), S_OK);
    m_saved.mmeOutDevice = ::audio::kOfflineDeviceName;
    m_saved.mmeInDevice = ::audio::kOfflineInputName;
    m_saved.waveInEnabled = true;
    m_saved.waveInChannels = 2;
    m_driver.emplace(m_audio.Get(), &m_saved);
    ASSERT_EQ(m_driver->OpenDevice(true), 1);
    ASSERT_EQ(m_driver->Settings().mmeInDevice, ::audio::kOfflineInputName);
    m_environment.takes = &transport::AudioTakes();
    audioengine::InstallAudioEngineFactory(&m_environment);
  }
  void TearDown() override {
    audioengine::InstallAudioEngineFactory(nullptr);
    m_driver.reset();
    m_audio = nullptr;
    m_core = nullptr;
  }

  /// Records with tracks 1.. armed on the mixer inputs `channels`; the take events of each
  /// track and the seconds it took. Fails the test when the take never started.
  std::vector<std::vector<Take>> Record(const std::vector<std::int32_t>& channels, bool stereo, double& seconds) {
    const std::filesystem::path folder = m_home.PathOf("takes");
    std::filesystem::create_directories(folder);
    std::vector<std::vector<Take>> takes;
    TransportRig::Setup setup;
    setup.core = m_core.Get();
    setup.periodicTimer = true;
    setup.songAudio = true;
    // No mixer plug-in is registered here: the test's mixer takes the engine's blocks. It
    // outlives the song, whose engine stops it when the song goes.
    audioengine::testing::CopyingMixer mixer;
    mixer.stereo = stereo;
    TransportRig rig(setup);
    audioengine::CAudioEngine* engine = audioengine::EngineOf(rig.doc);
    EXPECT_NE(engine, nullptr);
    if (!engine) return takes;
    mixer.keep = false;
    mixer.frames = engine->BlockSize();
    engine->SetInputBuffers(&mixer, 4);
    song::RecordSettings settings = rig.doc.Player().record;
    settings.mode = 0;
    settings.audioFolder = folder.wstring();
    settings.audioFileName = L"Take.wav";
    EXPECT_TRUE(rig.doc.SetRecordSettings(settings));
    for (std::size_t t = 0; t < channels.size(); ++t) {
      const auto index = static_cast<std::int32_t>(t + 1);
      song::SongTrackInfo info;
      EXPECT_TRUE(rig.doc.GetTrackInfo(rig.Track(index), info));
      info.kind = song::kTrackKindAudio;
      info.extWords[1] = 1;
      info.channel = channels[t];
      EXPECT_NE(rig.doc.SetTrackInfo(rig.Track(index), info, true), nullptr);
    }

    rig.SetLeadIn(0, 0);  // recording starts with the song
    EXPECT_TRUE(rig.doc.SetTransportState(song::kRecording | song::kPlaying));
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < kRecordTime) {
      rig.HandleTakeNotices();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::size_t handled = rig.HandleTakeNotices();
    EXPECT_GT(handled, 0u) << "the take never started";
    rig.doc.StopAndWait();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (std::size_t t = 0; t < channels.size(); ++t) takes.push_back(TakesOf(rig.doc, static_cast<std::int32_t>(t + 1)));
    return takes;
  }

  registry::testing::TestHome m_home;
  std::optional<sys::test::ScopedEnv> m_offlineInput;
  com::ComPtr<ICoreMain> m_core;
  com::ComPtr<ICoreAudio> m_audio;
  audioengine::CAudioDevSettings m_saved;
  std::optional<audioengine::CAudioDriverItem> m_driver;
  audioengine::EngineEnvironment m_environment;
};

TEST_F(OfflineRecording, TwoArmedTracksRecordTheOfflineInputsChannelsIntoTwoFiles) {
  double seconds = 0.0;
  const std::vector<std::vector<Take>> takes = Record({0, 1}, false, seconds);
  ASSERT_EQ(takes.size(), 2u);
  const std::vector<Take>& left = takes[0];
  const std::vector<Take>& right = takes[1];
  ASSERT_EQ(left.size(), 1u);
  ASSERT_EQ(right.size(), 1u);
  EXPECT_NE(left[0].file, right[0].file);
  for (const Take* take : {&left[0], &right[0]}) {
    SCOPED_TRACE(take->file.string());
    EXPECT_EQ(SoxInfo(take->file, "-r"), "44100");
    EXPECT_EQ(SoxInfo(take->file, "-c"), "1");
    EXPECT_EQ(SoxInfo(take->file, "-b"), "16");
  }
  const std::vector<std::int16_t> leftSamples = SoxSamples(left[0].file);
  const std::vector<std::int16_t> rightSamples = SoxSamples(right[0].file);
  // The input arrives at the device clock's pace: never more audio than the time it took,
  // and (on however busy a machine) most of the time recorded.
  const double recorded = static_cast<double>(leftSamples.size()) / kRate;
  EXPECT_LE(recorded, seconds + 0.05) << recorded << " s of audio in " << seconds << " s";
  EXPECT_GE(recorded, std::chrono::duration<double>(kRecordTime).count() / 2) << recorded << " s of audio";
  EXPECT_EQ(leftSamples.size(), rightSamples.size());
  // Each file is one unbroken stretch of its channel, both the same stretch: no block was
  // lost, repeated or swapped between the tracks.
  const std::int64_t leftStart = StretchOfInput(leftSamples, 0);
  const std::int64_t rightStart = StretchOfInput(rightSamples, 1);
  EXPECT_GE(leftStart, 0) << "the left take is not a stretch of the input's left channel";
  EXPECT_EQ(leftStart, rightStart);
  // The take events play the files' recorded stretch (its start past the input's latency),
  // the same on both tracks.
  const double fileTime = static_cast<double>(leftSamples.size()) * 10'000'000.0 / kRate;
  EXPECT_GE(left[0].clipStart, 0);
  EXPECT_LT(left[0].clipStart, left[0].clipEnd);
  EXPECT_LE(static_cast<double>(left[0].clipEnd), fileTime + 10'000'000.0 / kRate);
  EXPECT_EQ(left[0].clipStart, right[0].clipStart);
  EXPECT_EQ(left[0].clipEnd, right[0].clipEnd);
}

TEST_F(OfflineRecording, AStereoInputRecordsOneStereoTakeThatKeepsBothChannels) {
  double seconds = 0.0;
  const std::vector<std::vector<Take>> takes = Record({0}, true, seconds);
  ASSERT_EQ(takes.size(), 1u);
  ASSERT_EQ(takes[0].size(), 1u);
  const std::filesystem::path file = takes[0][0].file;
  EXPECT_EQ(SoxInfo(file, "-c"), "2");
  const std::vector<std::int16_t> interleaved = SoxSamples(file);
  ASSERT_GE(interleaved.size(), 2u * kRate / 2) << "at least half a second";
  std::vector<std::int16_t> left, right;
  for (std::size_t i = 0; i + 1 < interleaved.size(); i += 2) {
    left.push_back(interleaved[i]);
    right.push_back(interleaved[i + 1]);
  }
  // Both sides are the same unbroken stretch of their own channel of the input.
  const std::int64_t first = StretchOfInput(left, 0);
  ASSERT_GE(first, 0) << "the left side is not a stretch of the input's left channel";
  EXPECT_EQ(right, InputStretch(first, right.size(), 1)) << "the right side is the input's right channel";
}

} // namespace
