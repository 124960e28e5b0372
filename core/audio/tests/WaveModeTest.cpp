// Mode 1 on the offline device with a driven clock: the host's blocks land in the wave file
// at the output latency, also when the first one comes late, failing blocks are silent while
// the stream goes on, a stalled host gives stop code -3 with one notification, and
// open/start/stop/close cycles are clean.
#include "core/audio/tests/DeviceFixture.h"
#include "platform/audio/WaveFileWriter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

namespace core::audio::testing {

namespace {

constexpr std::uint32_t kWaveModeBlock = 512;            // 128 frames x 4 at 44100 Hz
constexpr std::uint32_t kWaveModeLatency = (128 + 4096) * 4;  // where the first block is written

std::vector<std::int16_t> ReadWithSox(const std::string& wave, const std::string& raw) {
  const std::string command = "/usr/bin/sox '" + wave + "' -t raw -e signed -b 16 -L '" + raw + "'";
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(raw, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// Expects `samples` to be silent up to the output latency and to hold the host's stream from
// there on, with the blocks that `failed` says the host failed silent.
void ExpectTheStreamFromTheLatency(const std::vector<std::int16_t>& samples,
                                   const std::function<bool(std::uint32_t block)>& failed) {
  const std::uint32_t frames = static_cast<std::uint32_t>(samples.size() / 2);
  ASSERT_GE(frames, kWaveModeLatency + 10 * kWaveModeBlock) << "the file holds what played";
  for (std::uint32_t f = 0; f < kWaveModeLatency; f += 97) ASSERT_EQ(samples[2 * f], 0) << "pre-output silence at " << f;
  for (std::uint32_t f = kWaveModeLatency; f + 1 < frames; ++f) {
    const std::uint32_t streamFrame = f - kWaveModeLatency;
    const bool silent = failed(streamFrame / kWaveModeBlock);
    SCOPED_TRACE(f);
    ASSERT_EQ(samples[2 * f], silent ? 0 : PatternSample(streamFrame, 0));
    ASSERT_EQ(samples[2 * f + 1], silent ? 0 : PatternSample(streamFrame, 1));
  }
}

using WaveMode = DeviceFixture;

} // namespace

TEST_F(WaveMode, HostBlocksLandInTheWaveFileAndFailingBlocksAreSilent) {
  if (!std::filesystem::exists("/usr/bin/sox")) GTEST_SKIP() << "sox is not installed";
  const std::string wave = m_home.PathOf("played.wav");
  m_offline.SetWavePath(wave);
  Connect();
  SelectOffline();
  m_client->result = [](int block) { return block % 3 == 1 ? E_FAIL : S_OK; };
  sys::Event clockUpdated(sys::EventReset::Auto);
  ASSERT_EQ(m_device->SetClockEvent(&clockUpdated), S_OK);
  ASSERT_EQ(m_device->SetSyncInterval(1), S_OK);
  CoreOpenFormat format;
  ASSERT_EQ(m_device->Open(&format), S_OK);
  EXPECT_EQ(format.blockFrames, 512);
  EXPECT_EQ(format.inputLatencyFrames, 512);
  EXPECT_EQ(format.outputLatencyFrames, 4096 * 4);
  ASSERT_EQ(m_device->Start(), S_OK);
  constexpr int kBlocks = 45;
  ASSERT_TRUE(DriveBlocks(kBlocks));
  CoreStreamPosition position;
  EXPECT_EQ(m_device->GetStreamPosition(&position), S_OK);
  EXPECT_EQ(position.nominalRate, 44100);
  EXPECT_EQ(clockUpdated.Wait(0), sys::WAIT_OBJECT_0) << "the sample clock signals its updates";
  ASSERT_EQ(m_device->Stop(), S_OK);
  ASSERT_EQ(m_device->SetClockEvent(nullptr), S_OK);
  EXPECT_EQ(m_device->GetStreamPosition(&position), E_FAIL) << "only while running";

  ExpectTheStreamFromTheLatency(ReadWithSox(wave, m_home.PathOf("played.raw")),
                                [](std::uint32_t block) { return block % 3 == 1; });
}

// On a busy machine the host's first block can come after the clock has passed the place it
// goes: the offline device waits for it there, so the file still has the stream from the
// output latency on, not a ring of silence first.
TEST_F(WaveMode, AFirstBlockLaterThanTheOutputLatencyStillLandsAtTheLatency) {
  if (!std::filesystem::exists("/usr/bin/sox")) GTEST_SKIP() << "sox is not installed";
  const std::string wave = m_home.PathOf("late.wav");
  m_offline.SetWavePath(wave);
  Connect();
  SelectOffline();
  CoreOpenFormat format;
  ASSERT_EQ(m_device->Open(&format), S_OK);
  ASSERT_EQ(m_device->Start(), S_OK);
  // Past the end of the first block's place at once, before the timer can queue a block.
  m_clock.AdvanceFrames(kWaveModeLatency + 8 * kWaveModeBlock, 44100);
  ASSERT_TRUE(m_client->WaitForBlocks(1, 5000));
  ASSERT_TRUE(DriveBlocks(45));
  ASSERT_EQ(m_device->Stop(), S_OK);

  ExpectTheStreamFromTheLatency(ReadWithSox(wave, m_home.PathOf("late.raw")),
                                [](std::uint32_t) { return false; });
}

// A device with a deadline, as hardware has: the fake one plays on at the clock's pace over
// whatever the ring holds (the offline device would wait for the host instead).
TEST_F(WaveMode, StalledHostFillsTheRingAndStopsWithCodeMinus3) {
  m_home.Write("ressaaudio.ini", "[debug]\nshow=6\n");
  Connect();
  SelectOutput("Speakers");
  LONG settings[8] = {0, 0, 0, 8, 0, 0, 0, 0};  // eight output ring slots, timer unchanged
  ASSERT_EQ(m_device->GetDeviceParam(1, 1, settings, 0), S_OK);
  CoreOpenFormat format;
  ASSERT_EQ(m_device->Open(&format), S_OK);
  ASSERT_EQ(m_device->Start(), S_OK);
  ASSERT_TRUE(DriveBlocks(2));
  m_client->Stall();
  for (int i = 0; i < 12; ++i) {
    m_clock.AdvanceFrames(kWaveModeBlock, 44100);
    std::this_thread::sleep_for(std::chrono::milliseconds(6));
  }
  LONG code = 0, peak = 0;
  for (int i = 0; i < 200 && code >= 0; ++i) {
    ASSERT_EQ(m_device->GetPerformance(2, &code, &peak), S_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(code, -3);
  m_client->Resume();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto events = m_client->Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, 1);
  EXPECT_EQ(events[0].code, 1);
  EXPECT_EQ(events[0].value, 0);
  const int blocks = m_client->Blocks();
  m_clock.AdvanceFrames(4 * kWaveModeBlock, 44100);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(m_client->Blocks(), blocks) << "no block runs after a stop code";
  ASSERT_EQ(m_device->GetPerformance(2, &code, &peak), S_OK);
  EXPECT_EQ(code, -3) << "the device stays running until the host stops it";
  EXPECT_EQ(m_device->Stop(), S_OK);
}

TEST_F(WaveMode, CaptureBlocksReachTheHostAsFloatsAndRawSamples) {
  Connect();
  const LONG speakers = IndexOf(4, "Speakers");
  const LONG mic = IndexOf(1, "Mic");
  CoreRateMasks masks;
  ASSERT_EQ(m_device->GetDeviceCaps(0, 4, speakers, 2, &masks), S_OK);
  ASSERT_EQ(m_device->SelectDevice(4, speakers, 2), S_OK);
  struct Case {
    LONG channels;
  };
  for (const Case c : {Case{2}, Case{1}}) {
    SCOPED_TRACE(c.channels);
    ASSERT_EQ(m_device->SelectDevice(1, mic, c.channels), S_OK);
    ASSERT_EQ(m_device->SetDeviceParam(1, 1), S_OK);
    LONG inputs = 0, outputs = 0;
    ASSERT_EQ(m_device->GetChannelCounts(&inputs, &outputs), S_OK);
    EXPECT_EQ(inputs, 2) << "a mono capture still reports two inputs";
    std::atomic<int> bad{0};
    std::uint64_t sample = 0;
    m_client->inputCheck = [&](LONG count, void* const* raw, float* const* in, int frames) {
      if (count != 2 || !raw[0] || !in[0] || (c.channels == 1) != (raw[1] == nullptr) ||
          (c.channels == 1) != (in[1] == nullptr))
        ++bad;
      const auto* samples = static_cast<const std::int16_t*>(raw[0]);
      for (int i = 0; i < frames * c.channels; ++i, ++sample) {
        if (samples[i] != ::audio::FakeCaptureSample(sample)) ++bad;
      }
      if (in[0][0] != samples[0] / 32768.0f) ++bad;
      if (c.channels == 2 && in[1][1] != samples[3] / 32768.0f) ++bad;
    };
    CoreOpenFormat format;
    ASSERT_EQ(m_device->Open(&format), S_OK);
    CoreChannelFormat channelFormat;
    ASSERT_EQ(m_device->GetChannelFormat(0, &channelFormat), S_OK);
    EXPECT_EQ(channelFormat.kind, 1);
    EXPECT_EQ(channelFormat.format, c.channels == 2 ? 9 : 1);
    EXPECT_EQ(m_device->GetChannelFormat(c.channels, &channelFormat), E_INVALIDARG);
    ASSERT_EQ(m_device->Start(), S_OK);
    ASSERT_TRUE(DriveBlocks(6));
    ASSERT_EQ(m_device->Stop(), S_OK);
    m_client->inputCheck = nullptr;
    EXPECT_EQ(bad.load(), 0);
  }
}

TEST_F(WaveMode, OpenStartStopAndCloseCyclesAreClean) {
  Connect();
  SelectOffline();
  for (int cycle = 0; cycle < 4; ++cycle) {
    SCOPED_TRACE(cycle);
    CoreOpenFormat format;
    ASSERT_EQ(m_device->Open(&format), S_OK);
    if (cycle % 2 == 1) {
      ASSERT_EQ(m_device->Close(), S_OK);
      continue;
    }
    ASSERT_EQ(m_device->Start(), S_OK);
    EXPECT_TRUE(DriveBlocks(3));
    ASSERT_EQ(m_device->Stop(), S_OK);
  }
  EXPECT_EQ(m_device->ReleaseClient(), S_OK);
  EXPECT_EQ(m_device->ReleaseClient(), E_FAIL);
}

} // namespace core::audio::testing
