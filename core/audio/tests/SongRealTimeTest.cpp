// A song played with the real-time guard on, on the offline device with the MIDI loopback and
// on a JACK dummy server with JACK MIDI: for a few hundred blocks the audio blocks (which start
// the clock from the audio thread, as the host's engine does, and read the clock state every
// block), the clock's ticks and the MIDI output pump they run allocate nothing, take no
// blocking lock and make no blocking call, while the user interface thread changes the tempo,
// sets and clears the record marker and locates the song. Every block runs inside the
// real-time scope with flush-to-zero. A row on JACK lets the clock follow the audio device's
// sample clock as well: the blocks then signal the clock-follow thread and the ticks correct
// their time by the audio.
#include "core/CoreEngines.h"
#include "core/audio/tests/DeviceFixture.h"
#include "core/tests/DummyJackServer.h"
#include "core/tests/JackProbe.h"
#include "platform/audio/JackAsioDriver.h"
#include "platform/midi/MidiLoopback.h"
#include "platform/midi/MidiSystem.h"
#include "platform/midi/SystemBackends.h"
#include "platform/rt/RealTimeScope.h"
#include "platform/rt/ScopedFlushDenormals.h"
#include "platform/rt/tests/RealTimeGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace core::audio::testing {

namespace {

using core::testing::DummyJackServer;

constexpr int kBlocks = 400;
constexpr int kSpeed = 8; // the offline device's clock runs this much faster than real time

// The host's part of a block: starts the clock at its first block, then plays a tone while
// the clock runs. Touches only what it was given before the stream started.
class SongClient final : public com::ComObject<ICoreAudioClient> {
 public:
  explicit SongClient(CoreTimebase& timebase) : m_timebase(timebase) {}

  /// The frames of a block, from the opened format. [test thread, before start]
  void SetBlockFrames(int frames) { m_frames = frames; }

  HRESULT GetMainWindowValue(std::uintptr_t* value) override {
    *value = 0x1234;
    return S_OK;
  }
  HRESULT ProcessBlock(DWORD, LONG, void* const*, float* const*, LONG outputCount, float* const* outputs, LONG,
                       LONG) override {
    if (!Guarded()) m_unguardedBlocks.fetch_add(1, std::memory_order_relaxed);
    if (m_blocks.load(std::memory_order_relaxed) == 0) m_timebase.TransportCommand(1, 0);
    const bool running = (m_timebase.SyncState() & 0xFF) == 17;
    for (LONG channel = 0; channel < outputCount; ++channel) {
      if (!outputs[channel]) continue;
      for (int frame = 0; frame < m_frames; ++frame)
        outputs[channel][frame] = running ? 0.25f * std::sin(0.05f * float(m_phase + frame)) : 0.0f;
    }
    m_phase += m_frames;
    if (running) m_runningBlocks.fetch_add(1, std::memory_order_relaxed);
    m_blocks.fetch_add(1, std::memory_order_release);
    return S_OK;
  }
  HRESULT OnDeviceEvent(LONG, LONG, LONG) override { return S_OK; }

  int Blocks() const { return m_blocks.load(std::memory_order_acquire); }
  int RunningBlocks() const { return m_runningBlocks.load(std::memory_order_relaxed); }
  /// Blocks that ran outside a real-time scope or without flush-to-zero. [any thread]
  int UnguardedBlocks() const { return m_unguardedBlocks.load(std::memory_order_relaxed); }

 private:
  CoreTimebase& m_timebase;
  int m_frames = 0;
  std::atomic<int> m_blocks{0};
  std::atomic<int> m_runningBlocks{0};
  std::atomic<int> m_unguardedBlocks{0};
  int m_phase = 0;

  static bool Guarded() {
#if defined(__SSE__) || defined(__x86_64__)
    constexpr unsigned kModes = rt::ScopedFlushDenormals::kFtz | rt::ScopedFlushDenormals::kDaz;
    if ((_mm_getcsr() & kModes) != kModes) return false;
#endif
    return rt::InRealTimeScope();
  }
};

enum class Device { Offline, Jack };

struct Row {
  Device device;
  bool followAudio;  ///< the clock follows the device's sample clock
};

class SongRealTime : public DeviceFixture, public ::testing::WithParamInterface<Row> {
 protected:
  void SetUp() override {
    if (!rt::test::Available()) GTEST_SKIP() << "the sanitizer replaces the allocator itself";
    CoreAudioBackends backends;
    backends.pcm = {&m_fastOffline};
    backends.asio = GetParam().device == Device::Jack ? static_cast<::audio::AsioDriverList*>(&m_jackDrivers) : &m_drivers;
    std::vector<std::unique_ptr<midi::MidiBackend>> midiBackends;
    if (GetParam().device == Device::Jack) {
      if (!DummyJackServer::Installed()) GTEST_SKIP() << "jackd is not installed (package jackd2)";
      m_server = std::make_unique<DummyJackServer>(48000, 256);
      ASSERT_TRUE(m_server->Running()) << "jackd -d dummy did not start";
      m_probe = std::make_unique<core::testing::JackProbe>("probe");
      ASSERT_TRUE(m_probe->Open());
      midiBackends.push_back(midi::MakeJackBackend("zolmsong"));
    } else {
      midiBackends.push_back(std::make_unique<midi::MidiLoopback>(2));
    }
    m_device = com::MakeObject<CoreAudioDevice>(backends);
    m_midi = std::make_unique<midi::MidiSystem>(std::move(midiBackends));
    CoreServices services;
    services.midi = m_midi.get();
    m_engines = std::make_unique<CoreEngines>(services);
    m_song = com::MakeObject<SongClient>(m_engines->timebase);
    ASSERT_EQ(m_device->SetClient(m_song.Get()), S_OK);
  }

  void TearDown() override {
    if (m_engines && m_device) m_engines->SetAudioClockSync(m_device.Get(), 0);
    if (m_device) m_device->Stop();
    if (m_engines) m_engines->StopThreads(m_device.Get());
    if (m_engines) m_engines->timebase.StopClock();
    if (m_probe) RecordProperty("xruns", m_probe->Xruns());
  }

  // The device of the row in its block mode, and the MIDI output port the song plays on.
  void SelectDevices() {
    if (GetParam().device == Device::Offline) {
      SelectOffline();
      m_fastOffline.SetWavePath(m_home.PathOf("song.wav"));
      ASSERT_TRUE(m_engines->out.SetPortCount(1));
      ASSERT_TRUE(m_engines->out.OpenPort(0));
      return;
    }
    const LONG driver = IndexOf(0, ::audio::kJackDriverName);
    ASSERT_GE(driver, 0);
    CoreAsioCaps caps;
    ASSERT_EQ(m_device->GetDeviceCaps(0, 0, driver, 0, &caps), S_OK);
    ASSERT_EQ(m_device->SelectDevice(0, driver, 0), S_OK);
    ASSERT_EQ(m_device->SetDeviceParam(0, 1), S_OK);
    ASSERT_EQ(m_device->SetSampleRate(48000), S_OK);
    LONG port = -1;
    std::string name;
    for (std::size_t i = 0; m_midi->OutputName(i, name); ++i) {
      if (name == "probe:in") port = static_cast<LONG>(i);
    }
    ASSERT_GE(port, 0);
    ASSERT_TRUE(m_engines->out.SetPortCount(port + 1));
    ASSERT_TRUE(m_engines->out.OpenPort(port));
    m_port = port;
  }

  // Feeds the song as the host's transport thread does: chords of four notes, 120 ticks
  // apart, as long as the output queue takes them.
  void FeedSong() {
    for (;;) {
      const int note = m_fed / 2 % 4, chord = m_fed / 8;
      CoreMidiEvent event;
      event.port = m_port;
      event.wait = m_fed % 8 == 0 ? 120 : 0;
      const BYTE pitch = static_cast<BYTE>(48 + chord % 24 + 4 * note);
      event.message = m_fed % 2 == 0 ? ShortMessage(0x90, pitch, 90) : ShortMessage(0x80, pitch, 0);
      if (!m_engines->out.Schedule(event, false)) return;
      ++m_fed;
    }
  }

  ::audio::ScaledStreamClock m_fastClock{kSpeed};
  ::audio::OfflineBackend m_fastOffline{m_fastClock};
  ::audio::JackDriverList m_jackDrivers;
  std::unique_ptr<DummyJackServer> m_server;
  std::unique_ptr<core::testing::JackProbe> m_probe;
  std::unique_ptr<midi::MidiSystem> m_midi;
  std::unique_ptr<CoreEngines> m_engines;
  com::ComPtr<SongClient> m_song;
  LONG m_port = 0;
  int m_fed = 0;
};

} // namespace

TEST_P(SongRealTime, BlocksTicksAndTheOutputPumpNeitherAllocateNorBlock) {
  SelectDevices();
  const DWORD tracks[] = {0};
  ASSERT_TRUE(m_engines->out.SetTrackStates(1, tracks));
  FeedSong();
  const int queued = m_fed;
  ASSERT_TRUE(m_engines->timebase.StartClock(1, 1));
  CoreOpenFormat format;
  ASSERT_EQ(m_device->Open(&format), S_OK);
  m_song->SetBlockFrames(format.blockFrames);

  rt::test::StartWatching();
  ASSERT_EQ(m_device->Start(), S_OK);
  if (GetParam().followAudio) {
    m_engines->StartThreads(m_device.Get());
    for (int waited = 0; m_song->Blocks() == 0 && waited < 10'000; ++waited)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(m_engines->SetAudioClockSync(m_device.Get(), 1), S_OK);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (int change = 0; m_song->Blocks() < kBlocks && std::chrono::steady_clock::now() < deadline; ++change) {
    FeedSong();
    m_engines->timebase.SetTempo(change % 2 ? 400000 : 600000);
    m_engines->timebase.TransportCommand(change % 3 ? 5 : 4, 0);
    CorePosition position;
    m_engines->timebase.GetPosition(position);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  ASSERT_EQ(m_device->Stop(), S_OK);
  const std::vector<std::string> violations = rt::test::StopWatching();

  ASSERT_GE(m_song->Blocks(), kBlocks);
  EXPECT_GT(m_song->RunningBlocks(), kBlocks / 2) << "the clock started from the audio thread";
  EXPECT_GT(m_fed, queued) << "the output pump sent notes of the song";
  EXPECT_EQ(m_song->UnguardedBlocks(), 0) << "blocks without the real-time scope or flush-to-zero";
  if (m_probe) {
    EXPECT_GT(m_probe->Arrivals().size(), 0u) << "the notes reached another JACK client";
  }
  std::string text;
  for (const std::string& line : violations) text += "\n  " + line;
  EXPECT_TRUE(violations.empty()) << violations.size() << " calls in a real-time scope:" << text;
}

INSTANTIATE_TEST_SUITE_P(Devices, SongRealTime,
                         ::testing::Values(Row{Device::Offline, false}, Row{Device::Jack, false},
                                           Row{Device::Jack, true}),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           if (info.param.device == Device::Offline) return "OfflineDevice";
                           return info.param.followAudio ? "JackDummyServerFollowingItsClock" : "JackDummyServer";
                         });

} // namespace core::audio::testing
