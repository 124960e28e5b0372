// The engine on the real device core, loaded from the zolmheart module as the program loads
// it: on the offline device, which writes what it plays to a wave file that sox reads back,
// and in the low-latency mode on a JACK server of the test's own (jackd -d dummy).
#include "core/tests/DummyJackServer.h"
#include "core/tests/CoreModule.h"
#include "engine/audio/CAudioDriverItem.h"
#include "engine/audio/CClickWaveFile.h"
#include "engine/audio/tests/EngineRig.h"
#include "platform/audio/JackAsioDriver.h"
#include "platform/audio/OfflineBackend.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/tests/TestFolder.h"
#include "song/PositionHandles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <thread>

namespace audioengine::testing {
namespace {

constexpr std::uint32_t kRate = 44100;

bool SoxInstalled() { return std::filesystem::exists("/usr/bin/sox"); }

std::string CommandOutput(const std::string& command) {
  std::string output;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return output;
  char buffer[256];
  while (std::fgets(buffer, sizeof(buffer), pipe.get())) output += buffer;
  return output;
}

/// The file's interleaved 16-bit samples as sox decodes them.
std::vector<std::int16_t> ReadWithSox(const std::string& wave, const std::string& raw) {
  const std::string command = "/usr/bin/sox '" + wave + "' -t raw -e signed -b 16 -L '" + raw + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(raw, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

/// The core's audio interface.
com::ComPtr<ICoreAudio> AudioOf(ICoreMain* core) {
  com::ComPtr<ICoreAudio> audio;
  if (core) core->QueryInterface(IID_ICoreAudio, reinterpret_cast<void**>(audio.Put()));
  return audio;
}

/// Where the song's sounds fall, in frames from the first running block.
constexpr std::int64_t kLowClickFrame = 11025;
constexpr std::int64_t kClipFrame = 22050 + 1234;
constexpr std::size_t kClipFrames = 3000;

AudioClipRecord ClickClip(bool high, std::int64_t frame, std::uint32_t id) {
  AudioClipRecord click;
  click.trackKey = 0;
  click.clipId = id;
  click.name = high ? kClickHigh : kClickLow;
  click.start = TimeOfFrame(frame, kRate);
  click.sourceEnd = TimeOfFrame(high ? kClickHighSamples : kClickLowSamples, kRate);
  click.channels = 2;
  return click;
}

/// The engine over a core of the module, as the document starts it, with the test mixer.
class ModuleEngine {
 public:
  explicit ModuleEngine(ICoreMain* core) {
    doc.BuildTrackIndexMap();
    engine = std::make_unique<CAudioEngine>(&doc, kRate, 64);
    connected = engine->ConnectCore(core) == 1 && engine->OpenDevice() == 1;
    engine->SetBlockFormat(32, 64, 0);
    mixer.keep = false;
    mixer.frames = engine->BlockSize();
    engine->SetInputBuffers(&mixer, 4);
    const std::vector<std::uint32_t> sounding(doc.GetTrackCount(), 0);
    engine->SetTrackStates(static_cast<std::uint32_t>(sounding.size()), sounding.data());
  }
  ~ModuleEngine() {
    engine->StopStreaming();
    engine->DisconnectCore();
  }

  song::CVelmoDoc doc;
  CopyingMixer mixer;
  std::unique_ptr<CAudioEngine> engine;
  bool connected = false;
};

TEST(AudioEngineOnTheDeviceCore, ClicksAndAClipReachTheOfflineDeviceSampleExact) {
  if (!SoxInstalled()) GTEST_SKIP() << "sox is not installed (package sox)";
  registry::testing::TestHome home;
  const std::string wave = home.PathOf("played.wav");
  sys::test::ScopedEnv offlineWave("ZOLM_OFFLINE_WAVE", wave);
  ASSERT_TRUE(core::testing::RegisterCoreModule());
  com::ComPtr<ICoreMain> core = core::testing::FindCore();
  ASSERT_TRUE(core) << com::LastLoadError();
  com::ComPtr<ICoreAudio> audio = AudioOf(core.Get());
  ASSERT_TRUE(audio);
  CAudioDevSettings saved;
  saved.mmeOutDevice = ::audio::kOfflineDeviceName;
  saved.waveInEnabled = false;
  CAudioDriverItem driver(audio.Get(), &saved);
  ASSERT_EQ(driver.OpenDevice(true), 1);
  ASSERT_EQ(driver.Settings().mmeOutDevice, ::audio::kOfflineDeviceName);

  std::vector<std::int16_t> clip;
  for (std::size_t i = 0; i < kClipFrames; ++i) {
    clip.push_back(TestSample(i, 0));
    clip.push_back(TestSample(i, 1));
  }
  const std::string clipPath = home.PathOf("clip.wav");
  WriteWave(clipPath, 2, kRate, clip);
  {
    ModuleEngine rig(core.Get());
    ASSERT_TRUE(rig.connected);
    CAudioEngine& engine = *rig.engine;
    const std::uint32_t block = engine.BlockSize();
    ASSERT_EQ(engine.StartStreaming(), 1);
    engine.SetMonitorLevel(true, 127);

    // The transport's order: reset, then per window the time base, its clips and last the
    // window itself; the ring pre-rendered before the start request.
    engine.ResetPosition();
    ASSERT_EQ(engine.QueueSequencerEvent(0), 1);
    ASSERT_EQ(engine.AddTrackClip(ClickClip(true, 0, 1)), 1);
    ASSERT_EQ(engine.AddTrackClip(ClickClip(false, kLowClickFrame, 2)), 1);
    AudioClipRecord track;
    track.mixerTrackId = track.trackKey = song::PositionHandles::HandleOf(rig.doc.FindTrackPosition(33));
    track.clipId = 3;
    track.name = clipPath;
    track.start = TimeOfFrame(kClipFrame, kRate);
    track.sourceEnd = TimeOfFrame(kClipFrames, kRate);
    track.channels = 2;
    ASSERT_EQ(engine.AddTrackClip(track), 1);
    engine.ScheduleWindow(0, 30'000'000, true);
    // The engine's own worker may render part of the ring first (the device's first blocks
    // wake it), so the rendering goes on until the ring is full, whoever rendered it.
    while (engine.RenderTracks() == 1) {
    }
    ASSERT_GT(engine.RenderedBlocks() + engine.RenderBlocks(), engine.RingBlocks() + engine.PlayedBlocks());
    engine.SetModeFlags(kModeRunning | kModeStartCommand1);

    // Played through the clip, and as far again for the device's pre-output.
    const std::int64_t blocks = 2 * (kClipFrame + static_cast<std::int64_t>(kClipFrames)) / block + 8;
    ASSERT_TRUE(WaitFor([&] { return engine.PlayedBlocks() >= blocks; }, 20.0))
        << engine.PlayedBlocks() << " of " << blocks << " blocks played";
    EXPECT_FALSE(engine.ModeFlags() & kModeUnderrun) << "the worker kept ahead";
    engine.SetModeFlags(0);
    engine.RemoveAllTracks();
    engine.FlushMidi(9);
  }
  // Stopping the stream closed the device, which completes the file.
  audio = nullptr;
  core = nullptr;

  EXPECT_EQ(CommandOutput("/usr/bin/sox --i -r '" + wave + "'"), "44100\n");
  EXPECT_EQ(CommandOutput("/usr/bin/sox --i -c '" + wave + "'"), "2\n");
  const std::vector<std::int16_t> samples = ReadWithSox(wave, home.PathOf("played.raw"));
  const std::int64_t frames = static_cast<std::int64_t>(samples.size() / 2);
  const auto high = ClickTable(true);
  const auto low = ClickTable(false);
  // The accented click marks the first running block: its first sound is the table's.
  std::int64_t firstSound = 0;
  while (firstSound < frames && samples[2 * firstSound] == 0) ++firstSound;
  std::int64_t tableFirst = 0;
  while (tableFirst < static_cast<std::int64_t>(high.size()) && high[tableFirst] == 0) ++tableFirst;
  const std::int64_t start = firstSound - tableFirst;
  ASSERT_GE(start, 0);
  ASSERT_GE(frames, start + kClipFrame + static_cast<std::int64_t>(kClipFrames)) << "the file holds the song";

  // A click is the mono table on both sides at the pan's -3 dB: within one step of the
  // float mix's conversion to 16 bits.
  const auto expectClick = [&](std::span<const std::int16_t> table, std::int64_t at) {
    for (std::size_t n = 0; n < table.size(); ++n) {
      const double expected = table[n] * 0.70794576;
      ASSERT_NEAR(samples[2 * (at + n)], expected, 1.0) << "click at " << at << ", sample " << n;
      ASSERT_NEAR(samples[2 * (at + n) + 1], expected, 1.0) << "click at " << at << ", sample " << n;
    }
  };
  const auto expectSilence = [&](std::int64_t from, std::int64_t to) {
    for (std::int64_t f = from; f < to; ++f) ASSERT_EQ(samples[2 * f], 0) << "silence at " << f - start;
  };
  expectClick(high, start);
  expectSilence(start + static_cast<std::int64_t>(high.size()), start + kLowClickFrame);
  expectClick(low, start + kLowClickFrame);
  expectSilence(start + kLowClickFrame + static_cast<std::int64_t>(low.size()), start + kClipFrame);
  for (std::size_t i = 0; i < kClipFrames; ++i) {
    const std::int64_t f = start + kClipFrame + static_cast<std::int64_t>(i);
    ASSERT_EQ(samples[2 * f], TestSample(i, 0)) << "clip frame " << i;
    ASSERT_EQ(samples[2 * f + 1], TestSample(i, 1)) << "clip frame " << i;
  }
  expectSilence(start + kClipFrame + static_cast<std::int64_t>(kClipFrames), frames);
}

TEST(AudioEngineOnTheDeviceCore, OpensTheJackDriverWithApplyAndStreams) {
  if (!core::testing::DummyJackServer::Installed()) GTEST_SKIP() << "jackd is not installed (package jackd2)";
  core::testing::DummyJackServer server(static_cast<int>(kRate), 512);
  ASSERT_TRUE(server.Running()) << "jackd -d dummy did not start";
  registry::testing::TestHome home;
  ASSERT_TRUE(core::testing::RegisterCoreModule());
  com::ComPtr<ICoreMain> core = core::testing::FindCore();
  ASSERT_TRUE(core) << com::LastLoadError();
  com::ComPtr<ICoreAudio> audio = AudioOf(core.Get());
  ASSERT_TRUE(audio);
  CAudioDevSettings saved;
  saved.mode = 0;
  saved.asioDevice = ::audio::kJackDriverName;
  CAudioDriverItem driver(audio.Get(), &saved);
  ASSERT_EQ(driver.OpenDevice(true), 1);
  EXPECT_EQ(driver.Settings().mode, 0);
  EXPECT_EQ(driver.Settings().asioDevice, ::audio::kJackDriverName);
  EXPECT_EQ(driver.Settings().asioOutChannels, 2) << "the dummy server's playback ports";
  {
    ModuleEngine rig(core.Get());
    ASSERT_TRUE(rig.connected);
    EXPECT_EQ(rig.engine->BlockSize(), 512u) << "one block per server period";
    ASSERT_EQ(rig.engine->StartStreaming(), 1);
    EXPECT_TRUE(WaitFor([&] { return rig.mixer.blocks.load() >= 20; }, 10.0)) << rig.mixer.blocks.load();
    EXPECT_EQ(rig.engine->PlayedBlocks(), 0) << "stopped: the blocks take the idle path";
  }
}

} // namespace
} // namespace audioengine::testing
