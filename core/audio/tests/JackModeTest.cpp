// The low-latency mode on a real JACK server (jackd -d dummy, started by the test): one block
// per server period, our ports connected to the server's, a block position that counts the
// cycles the server ran without us, and a sample clock that keeps to the server's frames. One
// block per cycle and the measured rate are judged only on runs in which the server reported
// no xrun (a cycle the server missed says nothing of ours, and a server that misses cycles
// keeps no even pace), the song time against the server's frames only on runs in which the
// server kept time (made again on a fresh server, up to a few times); the xruns and the runs
// not judged are recorded in the test's properties.
#include "core/CVelmoCoreMain.h"
#include "core/audio/tests/DeviceFixture.h"
#include "core/tests/DummyJackServer.h"
#include "core/tests/JackProbe.h"
#include "platform/audio/JackAsioDriver.h"
#include "platform/midi/MidiLoopback.h"
#include "platform/midi/MidiSystem.h"
#include "platform/sys/MultimediaTimer.h"
#include "platform/sys/tests/TestFolder.h"

#include <jack/jack.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace core::audio::testing {

namespace {

using core::testing::DummyJackServer;

constexpr int kRate = 48000;
constexpr int kPeriod = 256;

std::string CommandOutput(const std::string& command) {
  std::string output;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return output;
  char buffer[512];
  while (std::fgets(buffer, sizeof(buffer), pipe.get())) output += buffer;
  return output;
}

class JackMode : public DeviceFixture {
 protected:
  void SetUp() override {
    if (!DummyJackServer::Installed()) GTEST_SKIP() << "jackd is not installed (package jackd2)";
    m_server = std::make_unique<DummyJackServer>(kRate, kPeriod);
    ASSERT_TRUE(m_server->Running()) << "jackd -d dummy did not start";
    CoreAudioBackends backends;
    backends.pcm = {&m_fake};
    backends.asio = &m_jack;
    m_device = com::MakeObject<CoreAudioDevice>(backends);
  }
  void TearDown() override {
    if (m_device) m_device->Stop();
  }

  ::audio::JackDriverList m_jack;
  std::unique_ptr<DummyJackServer> m_server;
};

} // namespace

TEST_F(JackMode, StreamsOneBlockPerServerPeriodWithConnectedPorts) {
  Connect();
  const LONG index = IndexOf(0, ::audio::kJackDriverName);
  ASSERT_EQ(index, 0);
  CoreAsioCaps caps;
  ASSERT_EQ(m_device->GetDeviceCaps(0, 0, index, 0, &caps), S_OK);
  EXPECT_EQ(caps.inputChannels, 2);
  EXPECT_EQ(caps.outputChannels, 2);
  EXPECT_EQ(caps.preferredBufferFrames, kPeriod);
  EXPECT_EQ(caps.rateMask, 32u) << "the server's rate is the only one";
  EXPECT_EQ(caps.canInputMonitor, 0);
  ASSERT_EQ(m_device->SelectDevice(0, index, 0), S_OK);
  ASSERT_EQ(m_device->SetDeviceParam(0, 1), S_OK);
  EXPECT_EQ(m_device->SetSampleRate(44100), E_INVALIDARG);
  ASSERT_EQ(m_device->SetSampleRate(kRate), S_OK);
  EXPECT_EQ(m_device->GetDeviceParam(0, 0, nullptr, 0), E_UNEXPECTED) << "no control panel";
  m_client->blockFrames = kPeriod;
  CoreOpenFormat format;
  ASSERT_EQ(m_device->Open(&format), S_OK);
  EXPECT_EQ(format.blockFrames, kPeriod);
  CoreChannelFormat channelFormat;
  ASSERT_EQ(m_device->GetChannelFormat(0, &channelFormat), S_OK);
  EXPECT_EQ(channelFormat.format, 19) << "32-bit float";

  // A second client counts the server's cycles; every cycle calls both clients.
  jack_status_t status{};
  jack_client_t* observer = jack_client_open("observer", JackNoStartServer, &status);
  ASSERT_NE(observer, nullptr);
  static std::atomic<int> serverCycles{0};
  jack_set_process_callback(
      observer,
      [](jack_nframes_t, void*) {
        serverCycles.fetch_add(1);
        return 0;
      },
      nullptr);
  ASSERT_EQ(jack_activate(observer), 0);
  core::testing::JackProbe xrunWatch("xrunwatch");
  ASSERT_TRUE(xrunWatch.Open());
  ASSERT_EQ(m_device->Start(), S_OK);
  ASSERT_TRUE(m_client->WaitForBlocks(4));
  const int blocksBefore = m_client->Blocks();
  const int cyclesBefore = serverCycles.load();
  const int xrunsBefore = xrunWatch.Xruns();
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  const int blocks = m_client->Blocks() - blocksBefore;
  const int cycles = serverCycles.load() - cyclesBefore;
  const int xruns = xrunWatch.Xruns() - xrunsBefore;
  RecordProperty("xruns", xruns);
  const std::string connections = CommandOutput("/usr/bin/jack_lsp -c -s '" + m_server->Name() + "' 2>/dev/null");
  CoreStreamPosition position;
  ASSERT_EQ(m_device->GetStreamPosition(&position), S_OK);
  jack_client_close(observer);

  if (xruns == 0) {
    EXPECT_GT(blocks, 100) << "two seconds of 256-frame periods at 48 kHz, even on a slow server";
    // The two counts are read a moment apart, and a server without real-time scheduling skips
    // a late client now and then; two blocks a cycle, or one every other cycle, are faults.
    EXPECT_NEAR(blocks, cycles, 2.0 + cycles * 0.1) << "one block per server cycle";
  }
  EXPECT_NE(connections.find("zolm:out_1\n   system:playback_1"), std::string::npos) << connections;
  EXPECT_NE(connections.find("zolm:out_2\n   system:playback_2"), std::string::npos) << connections;
  EXPECT_NE(connections.find("zolm:in_1\n   system:capture_1"), std::string::npos) << connections;
  EXPECT_EQ(position.nominalRate, kRate);
  ASSERT_EQ(m_device->Stop(), S_OK);
  const std::string after = CommandOutput("/usr/bin/jack_lsp -s '" + m_server->Name() + "' 2>/dev/null");
  EXPECT_EQ(after.find("zolm:"), std::string::npos) << "the client left the server";
}

namespace {

// The core object's audio device, made over the backends of the running test.
CoreAudioBackends* g_coreBackends = nullptr;

HRESULT MakeDeviceForCore(ICoreAudio** device) {
  auto object = com::MakeObject<CoreAudioDevice>(*g_coreBackends);
  return object->QueryInterface(IID_ICoreAudio, reinterpret_cast<void**>(device));
}

} // namespace

namespace {

// One run of the test below on a server of its own; `judged` false when the server did not
// keep time while the run measured, so that the song time had no steady frames to keep to.
void FollowTheServersFrames(bool& judged) {
  DummyJackServer server(kRate, kPeriod);
  ASSERT_TRUE(server.Running());
  core::testing::JackProbe xrunWatch("xrunwatch");
  ASSERT_TRUE(xrunWatch.Open());
  registry::testing::TestHome home;
  ::audio::DrivenClock clock;
  ::audio::FakePcmBackend pcm(clock);
  ::audio::JackDriverList jack;
  CoreAudioBackends backends;
  backends.pcm = {&pcm};
  backends.asio = &jack;
  g_coreBackends = &backends;
  std::vector<std::unique_ptr<::midi::MidiBackend>> midiBackends;
  midiBackends.push_back(std::make_unique<::midi::MidiLoopback>(1));
  ::midi::MidiSystem midiSystem(std::move(midiBackends));
  CoreServices services;
  services.audioDevice = &MakeDeviceForCore;
  services.midi = &midiSystem;
  auto coreMain = com::MakeObject<CVelmoCoreMain>(services);
  auto client = com::MakeObject<TestAudioClient>();
  ASSERT_EQ(coreMain->SetClient(client.Get()), S_OK);
  LONG count = 0;
  ASSERT_EQ(coreMain->GetDeviceCount(0, &count), S_OK);
  CoreAsioCaps caps;
  ASSERT_EQ(coreMain->GetDeviceCaps(0, 0, 0, 0, &caps), S_OK);
  ASSERT_EQ(coreMain->SelectDevice(0, 0, 0), S_OK);
  ASSERT_EQ(coreMain->SetDeviceParam(0, 1), S_OK);
  ASSERT_EQ(coreMain->SetSampleRate(kRate), S_OK);
  CoreOpenFormat format;
  ASSERT_EQ(coreMain->Open(&format), S_OK);
  client->blockFrames = format.blockFrames;
  ASSERT_EQ(coreMain->Start(), S_OK);
  ASSERT_TRUE(client->WaitForBlocks(20));
  ASSERT_EQ(coreMain->StartClock(4, 1), S_OK);
  ASSERT_EQ(coreMain->SetAudioClockSync(1), S_OK);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the rate estimate settles

  jack_status_t status{};
  jack_client_t* observer = jack_client_open("observer", JackNoStartServer, &status);
  ASSERT_NE(observer, nullptr);
  struct Sample {
    LONGLONG songTime = 0;
    jack_nframes_t frames = 0;
    DWORD systemMs = 0;
  };
  // The song time, the server's frame time and the system time at one moment: a reading that
  // the test thread took longer than 2 ms over (it waited for the timebase lock or the
  // loaded machine ran something else meanwhile) is taken again.
  auto sample = [&](Sample& taken) {
    for (int attempt = 0; attempt < 50; ++attempt) {
      const DWORD before = sys::timeGetTime();
      CorePosition position;
      coreMain->GetSyncPosition(&position);
      const jack_nframes_t frames = jack_frame_time(observer);
      const DWORD after = sys::timeGetTime();
      if (after - before <= 2) {
        taken = {position.time100ns, frames, before};
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  };
  Sample first, last;
  const std::int64_t measuredFrom = sys::MonotonicUnits();
  const bool timed = sample(first);
  std::this_thread::sleep_for(std::chrono::milliseconds(3000));
  const bool timedToo = sample(last);
  jack_client_close(observer);
  CoreStreamPosition position;
  ASSERT_EQ(coreMain->GetStreamPosition(&position), S_OK);
  coreMain->SetAudioClockSync(0);
  coreMain->StopClock();
  coreMain->Stop();
  coreMain->ReleaseClient();
  g_coreBackends = nullptr;
  const int xruns = xrunWatch.Xruns();
  ::testing::Test::RecordProperty("xruns", xruns);
  ASSERT_TRUE(timed && timedToo) << "no reading of the three clocks within 2 ms in 50 tries";
  // A dummy server on a loaded machine may stall and go on with its frames later without
  // missing a cycle: its frames then fall behind the system clock by the stall at once, which
  // no clock that keeps an even pace follows. A stall of more than 60 ms (under half the
  // tolerance below on the 2 to 3 s measured; on a loaded machine stalls of 30 to 230 ms come
  // every few seconds) leaves the run unjudged.
  judged = xrunWatch.SteadySince(measuredFrom, kRate * 60 / 1000).has_value();
  if (!judged) return;

  // The song time keeps to the server's frames through xruns too: the driver's position counts
  // the cycles the server ran without us.
  const double songMs = static_cast<double>(last.songTime - first.songTime) / 10000;
  const double serverMs = static_cast<double>(last.frames - first.frames) * 1000 / kRate;
  EXPECT_NEAR(songMs, serverMs, serverMs * 0.05) << "the song time keeps to the server's frames";
  EXPECT_GT(songMs, 2000.0) << "the song time moved";
  // A dummy server without real-time scheduling often runs its cycles late, so its frames
  // fall behind the system clock; the sample clock measures its true rate. The estimate spans
  // the whole stream and the reading the last 3 s: they agree only while the server keeps an
  // even pace, which a server that reported an xrun did not.
  if (xruns == 0) {
    const double serverRate =
        static_cast<double>(last.frames - first.frames) * 1000 / (last.systemMs - first.systemMs);
    EXPECT_NEAR(position.measuredRate, serverRate, serverRate * 0.05) << "the sample clock measured the server";
  }
}

} // namespace

TEST(JackClockFollow, TheTimebaseKeepsToTheServersFrames) {
  if (!DummyJackServer::Installed()) GTEST_SKIP() << "jackd is not installed (package jackd2)";
  constexpr int kRuns = 8;
  int runs = 0;
  bool judged = false;
  while (!judged && !HasFatalFailure()) {
    if (runs == kRuns) GTEST_SKIP() << "the server did not keep time in any of " << kRuns << " runs";
    ++runs;
    FollowTheServersFrames(judged);
  }
  RecordProperty("runs_not_judged", runs - 1);
}

namespace {

// Records the block positions the driver reports; one block stalls, so that the server runs
// cycles without the client meanwhile.
struct StallingHost {
  static constexpr int kStallBlock = 40;
  static constexpr int kBlocks = 80;

  static void OnBlock(const ::audio::AsioTimeInfo* time, long, bool, void* context) {
    auto& host = *static_cast<StallingHost*>(context);
    const int block = host.blocks.load(std::memory_order_relaxed);
    if (block >= kBlocks) return;
    host.positions[block] = time->samplePosition;
    host.blocks.store(block + 1, std::memory_order_release);
    if (block == kStallBlock) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }

  std::atomic<int> blocks{0};
  std::int64_t positions[kBlocks] = {};
};

} // namespace

TEST(JackDriver, ThePositionCountsTheCyclesTheServerRanWithoutTheClient) {
  if (!DummyJackServer::Installed()) GTEST_SKIP() << "jackd is not installed (package jackd2)";
  DummyJackServer server(kRate, kPeriod);
  ASSERT_TRUE(server.Running());
  auto driver = ::audio::CreateJackAsioDriver("zolm");
  ASSERT_TRUE(driver->Init(0));
  StallingHost host;
  ::audio::AsioCallbacks callbacks;
  callbacks.bufferSwitchTimeInfo = &StallingHost::OnBlock;
  callbacks.context = &host;
  ::audio::AsioBufferInfo output;
  output.channelNum = 0;
  ASSERT_EQ(driver->CreateBuffers(&output, 1, kPeriod, &callbacks), ::audio::ASE_OK);
  ASSERT_EQ(driver->Start(), ::audio::ASE_OK);
  for (int waited = 0; host.blocks.load(std::memory_order_acquire) < StallingHost::kBlocks && waited < 200; ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  driver->Stop();
  ASSERT_EQ(host.blocks.load(std::memory_order_acquire), StallingHost::kBlocks);

  EXPECT_EQ(host.positions[0], 0) << "the position counts from the first cycle after the start";
  for (int block = 1; block < StallingHost::kBlocks; ++block) {
    const std::int64_t step = host.positions[block] - host.positions[block - 1];
    ASSERT_GE(step, kPeriod) << "block " << block;
    ASSERT_EQ(step % kPeriod, 0) << "block " << block << ": whole server cycles";
  }
  // The server runs about 18 cycles in the 100 ms; even a server slowed down by a loaded
  // machine runs a few.
  EXPECT_GE(host.positions[StallingHost::kStallBlock + 1] - host.positions[StallingHost::kStallBlock],
            3 * kPeriod)
      << "the cycles the server ran while the client stalled count";
}

TEST(JackDriver, NeverStartsAServer) {
  sys::test::ScopedEnv server("JACK_DEFAULT_SERVER", std::string("zolm-no-such-server"));
  auto driver = ::audio::CreateJackAsioDriver("zolm");
  EXPECT_FALSE(driver->Init(0));
  long inputs = 0, outputs = 0;
  EXPECT_EQ(driver->GetChannels(&inputs, &outputs), ::audio::ASE_NotPresent);
}

} // namespace core::audio::testing
