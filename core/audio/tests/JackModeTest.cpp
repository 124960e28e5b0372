// The low-latency mode on a real JACK server (jackd -d dummy, started by the test): one block
// per server period, our ports connected to the server's, and a sample clock that keeps to
// the server's frames.
#include "core/audio/tests/DeviceFixture.h"
#include "core/audio/tests/DummyJackServer.h"
#include "platform/audio/JackAsioDriver.h"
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

  // A second client notes the server's frame counter at every cycle.
  jack_status_t status{};
  jack_client_t* observer = jack_client_open("observer", JackNoStartServer, &status);
  ASSERT_NE(observer, nullptr);
  static std::atomic<jack_nframes_t> serverFrames{0};
  jack_set_process_callback(
      observer,
      [](jack_nframes_t, void* client) {
        serverFrames.store(jack_last_frame_time(static_cast<jack_client_t*>(client)));
        return 0;
      },
      observer);
  ASSERT_EQ(jack_activate(observer), 0);
  ASSERT_EQ(m_device->Start(), S_OK);
  ASSERT_TRUE(m_client->WaitForBlocks(4));
  const int blocksBefore = m_client->Blocks();
  const jack_nframes_t framesBefore = serverFrames.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  const int blocks = m_client->Blocks() - blocksBefore;
  const jack_nframes_t frames = serverFrames.load() - framesBefore;
  const std::string connections = CommandOutput("/usr/bin/jack_lsp -c -s '" + m_server->Name() + "' 2>/dev/null");
  CoreStreamPosition position;
  ASSERT_EQ(m_device->GetStreamPosition(&position), S_OK);
  jack_client_close(observer);

  EXPECT_GT(blocks, 200) << "two seconds of 256-frame periods at 48 kHz";
  EXPECT_NEAR(blocks, static_cast<double>(frames) / kPeriod, 2.0) << "one block per period";
  EXPECT_NE(connections.find("zolm:out_1\n   system:playback_1"), std::string::npos) << connections;
  EXPECT_NE(connections.find("zolm:out_2\n   system:playback_2"), std::string::npos) << connections;
  EXPECT_NE(connections.find("zolm:in_1\n   system:capture_1"), std::string::npos) << connections;
  // The sample clock keeps to the server's frames against the system clock.
  EXPECT_EQ(position.nominalRate, kRate);
  EXPECT_NEAR(position.measuredRate, kRate, kRate / 50);
  ASSERT_EQ(m_device->Stop(), S_OK);
  const std::string after = CommandOutput("/usr/bin/jack_lsp -s '" + m_server->Name() + "' 2>/dev/null");
  EXPECT_EQ(after.find("zolm:"), std::string::npos) << "the client left the server";
}

TEST(JackDriver, NeverStartsAServer) {
  sys::test::ScopedEnv server("JACK_DEFAULT_SERVER", std::string("zolm-no-such-server"));
  auto driver = ::audio::CreateJackAsioDriver("zolm");
  EXPECT_FALSE(driver->Init(0));
  long inputs = 0, outputs = 0;
  EXPECT_EQ(driver->GetChannels(&inputs, &outputs), ::audio::ASE_NotPresent);
}

} // namespace core::audio::testing
