// Mode 1 on the offline device, as the program plays a song on a machine without a sound card,
// on a clock forty times faster than real time: a host whose audio thread now and then misses
// its deadline by more than the output latency still leaves a wave file without a gap, play
// after play, and the event log counts the late blocks of each play.
#include "core/audio/tests/DeviceFixture.h"
#include "platform/sys/FakeEventLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

namespace core::audio::testing {

namespace {

constexpr std::uint32_t kRate = 44100;
constexpr std::uint32_t kBlock = 512;                 // 128 frames x 4 at 44100 Hz
constexpr std::uint32_t kLatency = (128 + 4096) * 4;  // where the first block is written
constexpr std::uint32_t kSongFrames = 6 * kRate;
constexpr int kSpeed = 40;
// Every so often the host's block takes 20 ms: 800 ms of the fast clock, more than the
// 383 ms the output latency gives and less than the ring's 929 ms, so a device that played on
// would play old ring contents, not stop.
constexpr int kSlowEvery = 97;
constexpr auto kSlowBlock = std::chrono::milliseconds(20);

std::vector<std::int16_t> WaveSamples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  if (bytes.size() < 44) return {};
  std::vector<std::int16_t> samples((bytes.size() - 44) / 2);
  std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
  return samples;
}

class OfflinePlays : public DeviceFixture {
 protected:
  OfflinePlays() {
    CoreAudioBackends backends;
    backends.pcm = {&m_fastOffline};
    backends.asio = &m_drivers;
    m_device = com::MakeObject<CoreAudioDevice>(backends);
  }

  ::audio::ScaledStreamClock m_fastClock{kSpeed};
  ::audio::OfflineBackend m_fastOffline{m_fastClock};
};

} // namespace

TEST_F(OfflinePlays, TenPlaysWithLateHostBlocksHaveNoGapAndTheLogCountsTheLateBlocks) {
  sys::FakeEventLog log;
  sys::ScopedEventLogSink sink(log);
  Connect();
  SelectOffline();
  // Counted from each play's first block: before a stream's first block the device cannot know
  // where the stream writes, so only later blocks are late (a song starts after idle blocks).
  std::atomic<int> playStart{0};
  m_client->result = [&playStart](int block) {
    if ((block - playStart.load()) % kSlowEvery == kSlowEvery / 2) std::this_thread::sleep_for(kSlowBlock);
    return S_OK;
  };
  // Enough blocks that the song has played past the output latency when the stream stops.
  constexpr int kPlayBlocks = static_cast<int>((kLatency + kSongFrames) / kBlock) + 2;
  for (int play = 0; play < 10; ++play) {
    SCOPED_TRACE(play);
    const std::string wave = m_home.PathOf("played" + std::to_string(play) + ".wav");
    m_fastOffline.SetWavePath(wave);
    playStart = m_client->Blocks();
    const auto firstFrame = static_cast<std::uint32_t>(playStart.load()) * kBlock;
    CoreOpenFormat format;
    ASSERT_EQ(m_device->Open(&format), S_OK);
    ASSERT_EQ(m_device->Start(), S_OK);
    ASSERT_TRUE(m_client->WaitForBlocks(m_client->Blocks() + kPlayBlocks, 60'000));
    ASSERT_EQ(m_device->Stop(), S_OK);

    const std::vector<std::int16_t> samples = WaveSamples(wave);
    const auto frames = static_cast<std::uint32_t>(samples.size() / 2);
    ASSERT_GE(frames, kLatency + kSongFrames) << "the whole song played";
    for (std::uint32_t f = kLatency; f < frames; ++f) {
      const std::uint32_t streamFrame = firstFrame + f - kLatency;
      if (samples[2 * f] != PatternSample(streamFrame, 0) || samples[2 * f + 1] != PatternSample(streamFrame, 1))
        FAIL() << "the host's stream breaks off at frame " << f << " of the wave file";
    }
    std::size_t counts = 0;  // the log may also say once that the audio thread has normal priority
    for (const sys::EventRecord& record : log.Records())
      counts += record.strings.size() == 1 && record.strings[0].find(" late blocks;") != std::string::npos;
    EXPECT_EQ(counts, static_cast<std::size_t>(play + 1)) << "one count of late blocks per play";
  }
}

} // namespace core::audio::testing
