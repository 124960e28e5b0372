#pragma once
// The real device core for the tests that play through it: loaded from its module, its audio
// device opened on the offline output (and, for recording, the offline input) or on a JACK
// server's ports, and every new song engine made over it by the audio engine factory while the
// object lives.

#include "core/tests/CoreModule.h"
#include "engine/audio/CAudioDriverItem.h"
#include "engine/audio/CDocAudioEngine.h"
#include "platform/audio/JackAsioDriver.h"
#include "platform/audio/OfflineBackend.h"
#include "platform/audio/OfflineCapture.h"

#include <gtest/gtest.h>

namespace audioengine::testing {

/// What OfflineDeviceCore::Open sets up beside the offline output.
struct OfflineRecording {
  /// The takes of the songs' engines; null: no audio recording.
  IAudioTakeFactory* takes = nullptr;
  /// Opens the offline input in stereo as well (it plays the file that ZOLM_OFFLINE_INPUT
  /// names), so that armed audio tracks record it.
  bool input = false;
};

class OfflineDeviceCore {
 public:
  OfflineDeviceCore() = default;
  OfflineDeviceCore(const OfflineDeviceCore&) = delete;
  OfflineDeviceCore& operator=(const OfflineDeviceCore&) = delete;
  /// Drop the songs on the core first.
  ~OfflineDeviceCore() { InstallAudioEngineFactory(nullptr); }

  /// Loads the core and opens the offline output (and input); a failure says which step failed.
  ::testing::AssertionResult Open(const OfflineRecording& recording = {}) {
    CAudioDevSettings saved;
    saved.mmeOutDevice = ::audio::kOfflineDeviceName;
    saved.waveInEnabled = recording.input;
    if (recording.input) {
      saved.mmeInDevice = ::audio::kOfflineInputName;
      saved.waveInChannels = 2;
    }
    return OpenDevice(saved, recording, [&](const CAudioDriverItem& driver) {
      return !recording.input || driver.Settings().mmeInDevice == ::audio::kOfflineInputName;
    });
  }

  /// Loads the core and opens the JACK driver in the low-latency mode on the default server
  /// (JACK_DEFAULT_SERVER) instead of the offline output; a failure says which step failed.
  ::testing::AssertionResult OpenJack(IAudioTakeFactory* takes = nullptr) {
    CAudioDevSettings saved;
    saved.mode = 0;
    saved.asioDevice = ::audio::kJackDriverName;
    return OpenDevice(saved, {takes, false}, [](const CAudioDriverItem& driver) {
      return driver.Settings().asioDevice == ::audio::kJackDriverName;
    });
  }

  ICoreMain* Core() const { return m_core.Get(); }

 private:
  template <class Opened>
  ::testing::AssertionResult OpenDevice(const CAudioDevSettings& saved, const OfflineRecording& recording,
                                        Opened opened) {
    if (!core::testing::RegisterCoreModule()) return ::testing::AssertionFailure() << "the core module is not registered";
    m_core = core::testing::FindCore();
    if (!m_core) return ::testing::AssertionFailure() << com::LastLoadError();
    if (m_core->QueryInterface(IID_ICoreAudio, reinterpret_cast<void**>(m_audio.Put())) != S_OK)
      return ::testing::AssertionFailure() << "the core has no audio device";
    CAudioDriverItem driver(m_audio.Get(), &saved);
    if (driver.OpenDevice(true) != 1 || !opened(driver))
      return ::testing::AssertionFailure() << "the device does not open as asked";
    m_environment.takes = recording.takes;
    InstallAudioEngineFactory(&m_environment);
    return ::testing::AssertionSuccess();
  }

  com::ComPtr<ICoreMain> m_core;
  com::ComPtr<ICoreAudio> m_audio;
  EngineEnvironment m_environment;
};

} // namespace audioengine::testing
