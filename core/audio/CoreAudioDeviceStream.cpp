// Open, start, stop and close of CoreAudioDevice, by mode.
#include "core/audio/CoreAudioDevice.h"

#include "platform/com/Border.h"

#include "platform/audio/StreamClock.h"
#include "platform/registry/PrivateProfile.h"
#include "platform/sys/EventLogText.h"
#include "platform/sys/MultimediaTimer.h"

#include <cstring>

namespace core::audio {

namespace {

// Most systems do not let a user's program run real-time threads; the audio thread then runs
// at normal priority, which the event log says once per process.
void ReportNormalPriority() {
  // Function-local, so every device object in the process shares this one flag.
  static std::atomic<bool> reported{false};
  // exchange hands back the old value, so of several threads arriving together just the first one
  // writes the event.
  if (reported.exchange(true)) return;
  sys::ReportEventText(sys::EVENTLOG_WARNING_TYPE,
                       "The audio thread runs at normal priority: the system does not allow real-time "
                       "scheduling for this user (see RLIMIT_RTPRIO), so audio may drop out under load.");
}

} // namespace

HRESULT CoreAudioDevice::OpenWave(CoreOpenFormat* format, bool* normalPriority) {
  const CoreDeviceEntry* output = m_directSoundList.Find(m_directSoundIndex);
  // An index of -1 means no capture was chosen. Find(-1) would give null too, so the index is
  // tested separately to tell that case from a chosen device that is gone, which fails the open.
  const CoreDeviceEntry* input = m_waveInIndex == -1 ? nullptr : m_waveInList.Find(m_waveInIndex);
  if (!output || (m_waveInIndex != -1 && !input) || m_format != 1) return E_FAIL;
  const PcmRef outputDevice = FindPcm(::audio::PcmDirection::Playback, output->name);
  const PcmRef inputDevice = input ? FindPcm(::audio::PcmDirection::Capture, input->name) : PcmRef{};
  if (!outputDevice.backend || (input && !inputDevice.backend)) return E_FAIL;
  WaveStreamSetup setup;
  setup.settings = m_waveSettings;
  setup.rate = static_cast<std::uint32_t>(kCoreRates[m_rateIndex].hz);
  setup.multiplier = kCoreRates[m_rateIndex].multiplier;
  setup.output = outputDevice.backend;
  setup.outputName = outputDevice.name;
  setup.input = inputDevice.backend;
  setup.inputName = inputDevice.name;
  setup.inputChannels = m_waveInChannels;
  setup.inputCount = m_inputCount;
  setup.outputCount = m_outputCount;
  setup.captureSync = m_captureSync;
  // m_debugShow and m_captureSync are fresh here because Open reads the settings file before it
  // calls this method.
  setup.countQueued = m_debugShow == 6;
  setup.client = m_client.Get();
  setup.clock = &m_clock;
  setup.timing = &m_timing;
  setup.streamLock = &m_streamLock;
  return m_wave.Open(setup, format, normalPriority);
}

HRESULT CoreAudioDevice::OpenAsio(CoreOpenFormat* format) {
  CoreDeviceEntry* driver = m_asioList.Find(m_asioIndex);
  if (m_asioRateMask == 0 || !driver) return E_FAIL;
  CoreAsioCaps probed;
  if (FAILED(m_asio.Probe(driver->name, m_window, &probed))) return E_FAIL;
  // The driver is probed again at each open, and the list entry takes the new record, so the entry
  // and the stream setup agree on the same capabilities.
  std::memcpy(driver->caps, &probed, sizeof(probed));
  AsioStreamSetup setup;
  setup.driverName = driver->name;
  setup.probed = probed;
  setup.inputEnabled = m_asioInputs;
  setup.outputEnabled = m_asioOutputs;
  setup.inputCount = m_inputCount;
  setup.outputCount = m_outputCount;
  setup.rate = static_cast<std::uint32_t>(kCoreRates[m_rateIndex].hz);
  setup.window = m_window;
  setup.client = m_client.Get();
  setup.clock = &m_clock;
  setup.timing = &m_timing;
  setup.streamLock = &m_streamLock;
  return m_asio.Open(setup, format);
}

HRESULT CoreAudioDevice::Open(CoreOpenFormat* format) {
  if (!format) return E_POINTER;
  if (!m_client || m_state == kRunning) return E_FAIL;
  // A repeated Open succeeds without touching format, so a caller keeps the values from the first
  // one.
  if (m_state == kOpen) return S_OK;
  return com::CallAtBorder([&]() -> HRESULT {
    const CoreRate& rate = kCoreRates[m_rateIndex];
    // The clock comes first because both stream setups carry a pointer to it.
    if (!m_clock.Init(static_cast<std::uint32_t>(rate.hz))) return E_OUTOFMEMORY;
    m_debugShow = static_cast<LONG>(GetPrivateProfileInt("debug", "show", 0, kAudioSettingsFile));
    m_captureSync = GetPrivateProfileInt("sync", "input", 0, kAudioSettingsFile) == 1;
    HRESULT result = E_FAIL;
    bool normalPriority = false;
    switch (m_mode) {
      case 0: result = OpenAsio(format); break;
      case 1: result = OpenWave(format, &normalPriority); break;
      default: result = m_ks.Open(format); break;
    }
    if (FAILED(result)) {
      // The state is still kClosed at this point, and Shut returns at once in that state, so the
      // clock has to be freed here.
      m_clock.Free();
      return result;
    }
    if (normalPriority) ReportNormalPriority();
    // Runs after the stream has opened, since the block length is read from the record that the
    // open filled in.
    m_timing.Prepare(static_cast<std::uint32_t>(format->blockFrames), static_cast<std::uint32_t>(rate.hz),
                     static_cast<DWORD>(m_statisticsMs), static_cast<DWORD>(m_syncIntervalMs));
    // Start, Shut and SetInputMonitor go by this copy, so a later change of m_mode does not
    // redirect a stream that is already open.
    m_openMode = m_mode;
    m_state = kOpen;
    return S_OK;
  });
}

void CoreAudioDevice::CloseStreams() {
  m_wave.Close();
  m_asio.Close();
  // Freed last: closing the wave stream joins its audio thread, which uses the clock for as long
  // as it runs.
  m_clock.Free();
}

void CoreAudioDevice::Shut() {
  const int was = m_state.load();
  if (was == kClosed) return;
  {
    // The lock covers just the state change and is released before the streams are stopped and
    // closed.
    sys::CriticalSectionLock lock(m_streamLock);
    m_state = kClosed;
  }
  if (was == kRunning) {
    // Needed even when the wave stream has failed by itself: Fail clears its running flag, Close
    // then skips Stop, and the timer would stay armed.
    if (m_openMode == 1) m_wave.Stop();
    if (m_openMode == 0) m_asio.Stop();
  }
  CloseStreams();
}

HRESULT CoreAudioDevice::Close() {
  // A running device is refused here; Stop is the call that takes both an open and a running
  // device, and it closes either one.
  if (m_state != kOpen) return E_FAIL;
  Shut();
  return S_OK;
}

HRESULT CoreAudioDevice::Start() {
  if (m_state != kOpen) return E_FAIL;
  // Held until the state is set. A wave block that finishes meanwhile fails its TryEnter and
  // leaves the timing and the clock alone.
  sys::CriticalSectionLock lock(m_streamLock);
  const DWORD now = sys::timeGetTime();
  // Timing and clock are started before the stream, because the first block can arrive as soon as
  // the stream runs. Mode 0 asks for a clock observation at its first block; mode 1 waits one sync
  // interval.
  m_timing.Start(now, ::audio::MonotonicNanoseconds(), m_openMode == 0);
  m_clock.Start(now);
  if (m_openMode == 0) {
    const HRESULT result = m_asio.Start();
    // The state stays kOpen after this failure, so the caller can still close the device.
    if (FAILED(result)) return result;
  } else if (m_openMode == 1) {
    m_wave.Start();
  } else {
    return E_FAIL;
  }
  m_state = kRunning;
  return S_OK;
}

HRESULT CoreAudioDevice::Stop() {
  if (m_state == kClosed) return E_FAIL;
  Shut();
  return S_OK;
}

HRESULT CoreAudioDevice::SetInputMonitor(const CoreInputMonitor* monitor) {
  if (!monitor) return E_POINTER;
  if (m_state == kClosed || m_openMode != 0) return E_FAIL;
  return m_asio.SetInputMonitor(monitor);
}

} // namespace core::audio
