#pragma once
// An audio device over test backends: a fake PCM backend ("Speakers", "Mic"), the offline
// device on a driven clock (with a wave file), and fake drivers; a scratch settings home.

#include "core/audio/CoreAudioDevice.h"
#include "core/audio/tests/TestAudioClient.h"
#include "platform/audio/FakeAsioDriver.h"
#include "platform/audio/FakePcmBackend.h"
#include "platform/audio/OfflineBackend.h"
#include "platform/registry/tests/TestHome.h"

#include <gtest/gtest.h>

namespace core::audio::testing {

class DeviceFixture : public ::testing::Test {
 public:
  DeviceFixture();
  ~DeviceFixture() override;

  /// Registers the test client. [test thread]
  void Connect();
  /// Selects playback device `name` for output and no input, in mode 1. [test thread]
  void SelectOutput(const std::string& name);
  /// Selects the offline device for output and no input, in mode 1. [test thread]
  void SelectOffline() { SelectOutput(::audio::kOfflineDeviceName); }
  /// The list index of `name` in list `listType` (-1 when not listed). [test thread]
  LONG IndexOf(LONG listType, const std::string& name);
  /// Drives the clock one block at a time until the client processed `blocks` more blocks.
  bool DriveBlocks(int blocks, std::uint32_t blockFrames = 512, int rate = 44100);

 protected:

  registry::testing::TestHome m_home;
  ::audio::DrivenClock m_clock;
  ::audio::FakePcmBackend m_fake{m_clock};
  ::audio::OfflineBackend m_offline{m_clock};
  ::audio::FakeAsioDriverList m_drivers;
  com::ComPtr<CoreAudioDevice> m_device;
  com::ComPtr<TestAudioClient> m_client;
};

} // namespace core::audio::testing
