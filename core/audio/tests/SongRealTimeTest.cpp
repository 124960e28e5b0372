// A song played on the offline device with the real-time guard on: for a few hundred blocks the
// audio blocks (which start the clock from the audio thread, as the host's engine does, and read
// the clock state every block), the clock's ticks and the MIDI output pump they run allocate
// nothing, take no blocking lock and make no blocking call, while the user interface thread
// changes the tempo, sets and clears the record marker and locates the song.
#include "core/CoreEngines.h"
#include "core/audio/tests/DeviceFixture.h"
#include "platform/midi/MidiLoopback.h"
#include "platform/midi/MidiSystem.h"
#include "platform/rt/tests/RealTimeGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace core::audio::testing {

namespace {

constexpr int kBlocks = 400;
constexpr int kSpeed = 8; // the offline device's clock runs this much faster than real time

// The host's part of a block: starts the clock at its first block, then plays a tone while
// the clock runs. Touches only what it was given before the stream started.
class SongClient final : public com::ComObject<ICoreAudioClient> {
 public:
  explicit SongClient(CoreTimebase& timebase) : m_timebase(timebase) {}

  HRESULT GetMainWindowValue(std::uintptr_t* value) override {
    *value = 0x1234;
    return S_OK;
  }
  HRESULT ProcessBlock(DWORD, LONG, void* const*, float* const*, LONG outputCount, float* const* outputs, LONG,
                       LONG) override {
    if (m_blocks.load(std::memory_order_relaxed) == 0) m_timebase.TransportCommand(1, 0);
    const bool running = (m_timebase.SyncState() & 0xFF) == 17;
    for (LONG channel = 0; channel < outputCount; ++channel) {
      if (!outputs[channel]) continue;
      for (int frame = 0; frame < kFrames; ++frame)
        outputs[channel][frame] = running ? 0.25f * std::sin(0.05f * float(m_phase + frame)) : 0.0f;
    }
    m_phase += kFrames;
    if (running) m_runningBlocks.fetch_add(1, std::memory_order_relaxed);
    m_blocks.fetch_add(1, std::memory_order_release);
    return S_OK;
  }
  HRESULT OnDeviceEvent(LONG, LONG, LONG) override { return S_OK; }

  int Blocks() const { return m_blocks.load(std::memory_order_acquire); }
  int RunningBlocks() const { return m_runningBlocks.load(std::memory_order_relaxed); }

 private:
  static constexpr int kFrames = 512;
  CoreTimebase& m_timebase;
  std::atomic<int> m_blocks{0};
  std::atomic<int> m_runningBlocks{0};
  int m_phase = 0;
};

class SongRealTime : public DeviceFixture {
 protected:
  SongRealTime() {
    CoreAudioBackends backends;
    backends.pcm = {&m_fastOffline};
    backends.asio = &m_drivers;
    m_device = com::MakeObject<CoreAudioDevice>(backends);
    auto loopback = std::make_unique<midi::MidiLoopback>(2);
    std::vector<std::unique_ptr<midi::MidiBackend>> midiBackends;
    midiBackends.push_back(std::move(loopback));
    m_midi = std::make_unique<midi::MidiSystem>(std::move(midiBackends));
    CoreServices services;
    services.midi = m_midi.get();
    m_engines = std::make_unique<CoreEngines>(services);
    m_song = com::MakeObject<SongClient>(m_engines->timebase);
  }

  ~SongRealTime() override {
    m_device->Stop();
    m_engines->timebase.StopClock();
  }

  // Feeds the song as the host's transport thread does: chords of four notes, 120 ticks
  // apart, as long as the output queue takes them.
  void FeedSong() {
    for (;;) {
      const int note = m_fed / 2 % 4, chord = m_fed / 8;
      CoreMidiEvent event;
      event.port = 0;
      event.wait = m_fed % 8 == 0 ? 120 : 0;
      const BYTE pitch = static_cast<BYTE>(48 + chord % 24 + 4 * note);
      event.message = m_fed % 2 == 0 ? ShortMessage(0x90, pitch, 90) : ShortMessage(0x80, pitch, 0);
      if (!m_engines->out.Schedule(event, false)) return;
      ++m_fed;
    }
  }

  ::audio::ScaledStreamClock m_fastClock{kSpeed};
  ::audio::OfflineBackend m_fastOffline{m_fastClock};
  std::unique_ptr<midi::MidiSystem> m_midi;
  std::unique_ptr<CoreEngines> m_engines;
  com::ComPtr<SongClient> m_song;
  int m_fed = 0;
};

} // namespace

TEST_F(SongRealTime, BlocksTicksAndTheOutputPumpNeitherAllocateNorBlock) {
  if (!rt::test::Available()) GTEST_SKIP() << "the sanitizer replaces the allocator itself";
  ASSERT_EQ(m_device->SetClient(m_song.Get()), S_OK);
  SelectOffline();
  m_fastOffline.SetWavePath(m_home.PathOf("song.wav"));
  ASSERT_TRUE(m_engines->out.SetPortCount(1));
  ASSERT_TRUE(m_engines->out.OpenPort(0));
  const DWORD tracks[] = {0};
  ASSERT_TRUE(m_engines->out.SetTrackStates(1, tracks));
  FeedSong();
  const int queued = m_fed;
  ASSERT_TRUE(m_engines->timebase.StartClock(1, 1));
  CoreOpenFormat format;
  ASSERT_EQ(m_device->Open(&format), S_OK);

  rt::test::StartWatching();
  ASSERT_EQ(m_device->Start(), S_OK);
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
  std::string text;
  for (const std::string& line : violations) text += "\n  " + line;
  EXPECT_TRUE(violations.empty()) << violations.size() << " calls in a real-time scope:" << text;
}

} // namespace core::audio::testing
