// The mixdown from its progress dialog to the file: a song with two audio clips plays through
// the real device core (loaded from the zolmheart module) on the offline device, its engine's
// test mixer writing the master output, which the dialog records and converts into the chosen
// format. sox reads the target back: it holds the whole range. A cancelled mixdown leaves no
// file. The core's song clock, following the offline device's sample clock, runs at the
// song's tempo.
#include "engine/ui/CMixDownProgressDlg.h"

#include "engine/audio/CDocAudioEngine.h"
#include "engine/audio/tests/EngineRig.h"
#include "engine/audio/tests/OfflineDeviceCore.h"
#include "audiofiles/tests/AudioTestSupport.h"
#include "engine/transport/tests/TransportRig.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/tests/TestFolder.h"
#include "shared/timers/WidgetTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace engineui {
namespace {

using audioengine::testing::TestSample;
using transport::testing::TransportRig;

constexpr std::uint32_t kRate = 44100;
constexpr std::size_t kClipFrames = 4410;  // 0.1 s
constexpr std::int16_t kSteadyLevel = 8000;
/// One beat at the song's 120 beats per minute: half a second.
constexpr std::int32_t kBeat = 960;
constexpr std::int64_t kBeatFrames = kRate / 2;

/// The left channel of a 16-bit stereo file as sox decodes it.
std::vector<std::int16_t> SoxLeft(const std::filesystem::path& wave) {
  const std::vector<std::uint8_t> raw = audiofiles::testing::SoxRaw(wave);
  std::vector<std::int16_t> samples(raw.size() / 2);
  std::memcpy(samples.data(), raw.data(), samples.size() * 2);
  std::vector<std::int16_t> left;
  for (std::size_t i = 0; i < samples.size(); i += 2) left.push_back(samples[i]);
  return left;
}

/// Where the first `length` frames of the ramp clip's left channel stand in `left`, or -1.
std::int64_t RampAt(const std::vector<std::int16_t>& left, std::size_t length) {
  for (std::size_t first = 0; first + length <= left.size(); ++first) {
    std::size_t k = 0;
    while (k < length && left[first + k] == TestSample(k, 0)) ++k;
    if (k == length) return std::int64_t(first);
  }
  return -1;
}

/// The longest run of `level` in `left`.
std::size_t LongestRun(const std::vector<std::int16_t>& left, std::int16_t level) {
  std::size_t longest = 0, run = 0;
  for (std::int16_t sample : left) {
    run = sample == level ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

/// The device core on the offline output, and a song on it whose first track is an audio
/// track with two clips: a ramp at the song's start and a steady level half a beat later. The
/// song ends with the second clip's block, 1.5 beats in.
class OfflineMixdown : public ::testing::Test {
 protected:
  void SetUp() override {
    AUDIOFILES_REQUIRE_TOOL("sox");
    ASSERT_TRUE(m_device.Open());
    std::vector<std::int16_t> ramp, steady;
    for (std::size_t i = 0; i < kClipFrames; ++i) {
      ramp.insert(ramp.end(), {TestSample(i, 0), TestSample(i, 1)});
      steady.insert(steady.end(), {kSteadyLevel, kSteadyLevel});
    }
    m_ramp = (std::filesystem::path(m_folder.Path()) / "ramp.wav").wstring();
    m_steady = (std::filesystem::path(m_folder.Path()) / "steady.wav").wstring();
    audioengine::testing::WriteWave(m_ramp, 2, kRate, ramp);
    audioengine::testing::WriteWave(m_steady, 2, kRate, steady);

    TransportRig::Setup setup;
    setup.core = m_device.Core();
    setup.periodicTimer = true;
    setup.songAudio = true;
    m_rig = std::make_unique<TransportRig>(setup);
    audioengine::CAudioEngine* engine = audioengine::EngineOf(m_rig->doc);
    ASSERT_NE(engine, nullptr);
    m_mixer.keep = false;
    m_mixer.frames = engine->BlockSize();
    engine->SetInputBuffers(&m_mixer, 4);
    song::SongTrackInfo info = m_rig->doc.GetTrack(m_rig->Track(1))->Info();
    info.kind = song::kTrackKindAudio;
    ASSERT_NE(m_rig->doc.SetTrackInfo(m_rig->Track(1), info, false), nullptr);
    AddClip(0, m_ramp);
    AddClip(kBeat / 2, m_steady);
  }

  void TearDown() override { m_rig.reset(); }

  /// A block of one beat on track 1 at `start` playing the whole of `file`.
  void AddClip(std::int32_t start, const std::wstring& file) {
    song::CVelmoDoc& doc = m_rig->doc;
    ASSERT_TRUE(doc.BeginUndo("Setup"));
    song::SongBlockInfo block;
    block.start = start;
    block.end = start + kBeat;
    const song::Position at = doc.InsertBlock(m_rig->Track(1), block, true, 0);
    ASSERT_NE(at, nullptr);
    const std::int64_t length = std::int64_t(kClipFrames) * 10'000'000 / kRate;
    song::SongWaveRecord record{const_cast<OLECHAR*>(file.c_str()), 0, length};
    song::SongEventData wave;
    wave.type = MPWAVE;
    wave.longSize = sizeof record;
    wave.longData = reinterpret_cast<std::uint8_t*>(&record);
    {
      song::SongLockHold hold(doc.Lock(), song::CSongLock::Exclusive);
      ASSERT_TRUE(doc.InsertEvent(m_rig->Track(1), at, wave, true, 0));
    }
    doc.EndUndo(true);
  }

  /// Runs the progress dialog's timer by the wall clock until `done` holds (at most 10 s).
  template <class Done>
  static bool RunUntil(timers::ManualClock& clock, Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
      clock.Advance(25);
    }
    return true;
  }

  registry::testing::TestHome m_home;
  sys::test::ScopedEnv m_offlineWave{"ZOLM_OFFLINE_WAVE", m_home.PathOf("played.wav")};
  sys::test::TestFolder m_folder;
  audioengine::testing::OfflineDeviceCore m_device;
  audioengine::testing::CopyingMixer m_mixer;
  std::unique_ptr<TransportRig> m_rig;
  std::wstring m_ramp, m_steady;
};

TEST_F(OfflineMixdown, TheTargetHoldsTheWholeRangeInTheChosenFormatAndTheRecordingGoes) {
  // The range runs on past the song's last block (as the file dialog proposes).
  constexpr std::int32_t kRangeBeats = 3;
  const std::filesystem::path temp = std::filesystem::path(m_folder.Path()) / "song.mix";
  const std::filesystem::path target = std::filesystem::path(m_folder.Path()) / "song.wav";
  const auto session = SongMixdown(m_rig->doc);
  timers::ManualClock clock;
  {
    CMixDownProgressDlg dialog(*session, {0, kRangeBeats * kBeat, temp, target, {16, false, kRate}, {}},
                               std::make_unique<timers::ManualTimer>(clock));
    dialog.open();
    ASSERT_TRUE(dialog.Start());
    ASSERT_TRUE(RunUntil(clock, [&] { return !dialog.Recording(); })) << "the song never passed the range's end";
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_FALSE(std::filesystem::exists(temp)) << "the recording never stays";
  ASSERT_TRUE(std::filesystem::exists(target));
  EXPECT_EQ(audiofiles::testing::SoxInfo(target, "-r"), "44100");
  EXPECT_EQ(audiofiles::testing::SoxInfo(target, "-c"), "2");
  EXPECT_EQ(audiofiles::testing::SoxInfo(target, "-b"), "16");
  const std::vector<std::int16_t> left = SoxLeft(target);
  // Both clips sound, whole and at their places.
  const std::int64_t ramp = RampAt(left, kClipFrames);
  ASSERT_GE(ramp, 0) << "the ramp clip is not in the mixdown";
  EXPECT_EQ(LongestRun(left, kSteadyLevel), kClipFrames) << "the steady clip is not in the mixdown whole";
  // From the song's start (the ramp) on, the whole range, and past its end no more than the
  // dialog's polling and the device's latency add.
  const std::int64_t fromStart = std::int64_t(left.size()) - ramp;
  EXPECT_GE(fromStart, kRangeBeats * kBeatFrames) << "the mixdown ends before the range does";
  EXPECT_LE(fromStart, kRangeBeats * kBeatFrames + kRate) << "the mixdown runs on well past the range";
}

TEST_F(OfflineMixdown, TheSongClockFollowingTheAudioRunsAtTheSongTempo) {
  song::CVelmoDoc& doc = m_rig->doc;
  ASSERT_TRUE(doc.SetTransportState(song::kPlaying));
  // The clock starts once the first block is heard, after the device's output latency.
  const auto started = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (doc.GetPlayPosition() <= 0 && std::chrono::steady_clock::now() < started)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const std::int32_t from = doc.GetPlayPosition();
  ASSERT_GT(from, 0) << "the song never started";
  const auto since = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  const std::int32_t to = doc.GetPlayPosition();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
  doc.SetTransportState(0);
  // 960 ticks per beat of 500 ms; a wide margin for a loaded machine, far below a factor of two.
  EXPECT_NEAR(to - from, ms * kBeat / 500, ms * kBeat / 500 / 4) << "over " << ms << " ms";
}

TEST_F(OfflineMixdown, CancelWritesNoTarget) {
  const std::filesystem::path temp = std::filesystem::path(m_folder.Path()) / "song.mix";
  const std::filesystem::path target = std::filesystem::path(m_folder.Path()) / "song.wav";
  const auto session = SongMixdown(m_rig->doc);
  timers::ManualClock clock;
  {
    CMixDownProgressDlg dialog(*session, {0, 8 * kBeat, temp, target, {24, false, 48000}, {}},
                               std::make_unique<timers::ManualTimer>(clock));
    dialog.open();
    ASSERT_TRUE(dialog.Start());
    RunUntil(clock, [&] { return clock.Now() >= 300; });
    EXPECT_TRUE(dialog.Recording());
    dialog.reject();
  }
  EXPECT_FALSE(std::filesystem::exists(temp));
  EXPECT_FALSE(std::filesystem::exists(target));
}

} // namespace
} // namespace engineui
