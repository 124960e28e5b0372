/*
 * Puts a CoreAudioDevice on top of fake backends and drives it by hand. A test connects the
 * client, selects an output, then opens and starts the device itself. After that DriveBlocks moves
 * the fixture's clock and waits for the client to count the blocks that result.
 */
#include "core/audio/tests/DeviceFixture.h"

#include <chrono>
#include <thread>

namespace core::audio::testing {

DeviceFixture::DeviceFixture() {
  m_fake.SetDevices(::audio::PcmDirection::Playback, {"Speakers"});
  m_fake.SetDevices(::audio::PcmDirection::Capture, {"Mic"});
  CoreAudioBackends backends;
  backends.pcm = {&m_fake, &m_offline};
  backends.asio = &m_drivers;
  m_device = com::MakeObject<CoreAudioDevice>(backends);
  m_client = com::MakeObject<TestAudioClient>();
}

DeviceFixture::~DeviceFixture() {
  // The device reference is dropped here because m_client is declared after m_device and would
  // otherwise be destroyed first.
  m_client->Resume();
  m_device->Stop();
  m_device = nullptr;
}

void DeviceFixture::Connect() { ASSERT_EQ(m_device->SetClient(m_client.Get()), S_OK); }

LONG DeviceFixture::IndexOf(LONG listType, const std::string& name) {
  LONG count = 0;
  // A list that cannot be counted gives -1, just like a name that is not listed.
  if (m_device->GetDeviceCount(listType, &count) != S_OK) return -1;
  for (LONG i = 0; i < count; ++i) {
    char text[64];
    LONG length = 0;
    if (m_device->GetDeviceName(listType, i, text, sizeof(text), &length) == S_OK && name == text) return i;
  }
  return -1;
}

void DeviceFixture::SelectOutput(const std::string& name) {
  const LONG output = IndexOf(4, name);
  ASSERT_GE(output, 0);
  CoreRateMasks masks;
  ASSERT_EQ(m_device->GetDeviceCaps(0, 4, output, 2, &masks), S_OK);
  ASSERT_EQ(m_device->SelectDevice(4, output, 2), S_OK);
  ASSERT_EQ(m_device->SelectDevice(1, -1, 0), S_OK);
  ASSERT_EQ(m_device->SetDeviceParam(1, 1), S_OK);
}

bool DeviceFixture::DriveBlocks(int blocks, std::uint32_t blockFrames, int rate) {
  const int target = m_client->Blocks() + blocks;
  // Allows four clock steps per wanted block, so a step that yields no block is tolerated: 2
  // blocks give up after 8 steps.
  for (int step = 0; step < blocks * 4 && m_client->Blocks() < target; ++step) {
    const int before = m_client->Blocks();
    m_clock.AdvanceFrames(blockFrames, rate);
    m_client->WaitForBlocks(before + 1, 200);
  }
  return m_client->Blocks() >= target;
}

} // namespace core::audio::testing
