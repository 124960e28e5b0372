// Mode 1 on the offline device, as the program plays a song on a machine without a sound card,
// on a clock forty times faster than real time: a host whose audio thread now and then misses
// its deadline by more than the output latency, or a streaming timer held up on a busy machine,
// still leaves a wave file without a gap, play after play, and the event log counts the late
// blocks of each play.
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

/// The offline device whose position, once `stall` is set, takes `stall` to read: the
/// streaming timer that reads it is held up as on a busy machine.
class StallingOffline final : public ::audio::PcmBackend {
 public:
  explicit StallingOffline(const ::audio::StreamClock& clock) : m_offline(clock) {}

  void SetWavePath(std::string path) { m_offline.SetWavePath(std::move(path)); }
  /// The next position read waits `time`. [test thread]
  void StallNextRead(std::chrono::milliseconds time) { m_stall = time; }

  std::vector<std::string> DeviceNames(::audio::PcmDirection direction) override { return m_offline.DeviceNames(direction); }
  bool Supports(::audio::PcmDirection direction, const std::string& name, const ::audio::PcmFormat& format) override {
    return m_offline.Supports(direction, name, format);
  }
  std::unique_ptr<::audio::PlaybackPcm> CreatePlayback(const std::string& name) override {
    std::unique_ptr<::audio::PlaybackPcm> device = m_offline.CreatePlayback(name);
    return device ? std::make_unique<Playback>(std::move(device), m_stall) : nullptr;
  }
  std::unique_ptr<::audio::CapturePcm> CreateCapture(const std::string& name) override { return m_offline.CreateCapture(name); }

 private:
  class Playback final : public ::audio::PlaybackPcm {
   public:
    Playback(std::unique_ptr<::audio::PlaybackPcm> device, std::atomic<std::chrono::milliseconds>& stall)
        : m_device(std::move(device)), m_stall(stall) {}
    bool Open(const ::audio::PcmFormat& format, std::uint32_t ringBytes) override { return m_device->Open(format, ringBytes); }
    bool Play() override { return m_device->Play(); }
    void Halt() override { m_device->Halt(); }
    bool PlayPosition(std::uint32_t* offsetBytes) override {
      std::this_thread::sleep_for(m_stall.exchange(std::chrono::milliseconds(0)));
      return m_device->PlayPosition(offsetBytes);
    }
    void Write(std::uint32_t offsetBytes, const void* data, std::uint32_t bytes) override {
      m_device->Write(offsetBytes, data, bytes);
    }
    void Close() override { m_device->Close(); }
    bool WaitsForLateBlocks() const override { return m_device->WaitsForLateBlocks(); }

   private:
    std::unique_ptr<::audio::PlaybackPcm> m_device;
    std::atomic<std::chrono::milliseconds>& m_stall;
  };

  ::audio::OfflineBackend m_offline;
  std::atomic<std::chrono::milliseconds> m_stall{std::chrono::milliseconds(0)};
};

class OfflinePlays : public DeviceFixture {
 protected:
  OfflinePlays() {
    CoreAudioBackends backends;
    backends.pcm = {&m_fastOffline};
    backends.asio = &m_drivers;
    m_device = com::MakeObject<CoreAudioDevice>(backends);
  }

  /// Expects the wave at `wave` to hold the client's stream from `firstFrame` on, from the
  /// output latency to the song's end, without a gap.
  static void ExpectTheWholeStream(const std::string& wave, std::uint32_t firstFrame) {
    const std::vector<std::int16_t> samples = WaveSamples(wave);
    const auto frames = static_cast<std::uint32_t>(samples.size() / 2);
    ASSERT_GE(frames, kLatency + kSongFrames) << "the whole song played";
    for (std::uint32_t f = kLatency; f < frames; ++f) {
      const std::uint32_t streamFrame = firstFrame + f - kLatency;
      if (samples[2 * f] != PatternSample(streamFrame, 0) || samples[2 * f + 1] != PatternSample(streamFrame, 1))
        FAIL() << "the host's stream breaks off at frame " << f << " of the wave file";
    }
  }

  ::audio::ScaledStreamClock m_fastClock{kSpeed};
  StallingOffline m_fastOffline{m_fastClock};
};

// Enough blocks that the song has played past the output latency when the stream stops.
constexpr int kPlayBlocks = static_cast<int>((kLatency + kSongFrames) / kBlock) + 2;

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

    ExpectTheWholeStream(wave, firstFrame);
    std::size_t counts = 0;  // the log may also say once that the audio thread has normal priority
    for (const sys::EventRecord& record : log.Records())
      counts += record.strings.size() == 1 && record.strings[0].find(" late blocks;") != std::string::npos;
    EXPECT_EQ(counts, static_cast<std::size_t>(play + 1)) << "one count of late blocks per play";
  }
}

TEST_F(OfflinePlays, AStreamingTimerHeldUpOnABusyMachineStopsNothingAndLosesNothing) {
  Connect();
  SelectOffline();
  const std::string wave = m_home.PathOf("held.wav");
  m_fastOffline.SetWavePath(wave);
  CoreOpenFormat format;
  ASSERT_EQ(m_device->Open(&format), S_OK);
  ASSERT_EQ(m_device->Start(), S_OK);
  ASSERT_TRUE(m_client->WaitForBlocks(kPlayBlocks / 4, 60'000));
  // Far longer than the whole ring lasts, on either clock.
  m_fastOffline.StallNextRead(std::chrono::milliseconds(1500));
  ASSERT_TRUE(m_client->WaitForBlocks(kPlayBlocks, 20'000)) << "the stream went on after the timer came back";
  ASSERT_EQ(m_device->Stop(), S_OK);
  for (const TestAudioClient::Event& event : m_client->Events())
    EXPECT_FALSE(event.kind == 1 && event.code == 1) << "the stream reported a failure";
  ExpectTheWholeStream(wave, 0);
}

} // namespace core::audio::testing
