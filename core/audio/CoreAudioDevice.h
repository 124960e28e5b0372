#pragma once
// The device core's one audio device: the device lists of the three modes (drivers of the
// low-latency mode, capture and playback devices of the wave mode, the direct devices),
// probing, selection, the wave buffer settings, open/start/stop/close of the chosen devices,
// the host's callback once per block, the sample clock that the timebase follows, the block
// load figures and the list of installed effects.
//
// Modes: 0 low-latency driver (JACK here), 1 wave mode (ALSA PCM and the offline device),
// 2 direct device (none on this system). Threads: the host calls come on its threads; blocks
// run on the mode's streaming thread, which only try-locks the streaming lock.

#include "core/ICoreAudio.h"
#include "core/audio/CoreAsioStream.h"
#include "core/audio/CoreAudioBackends.h"
#include "core/audio/CoreAudioClock.h"
#include "core/audio/CoreBlockTiming.h"
#include "core/audio/CoreDeviceList.h"
#include "core/audio/CoreEffectList.h"
#include "core/audio/CoreKsDevice.h"
#include "core/audio/CoreWaveStream.h"
#include "platform/com/ComObject.h"
#include "platform/sys/CriticalSection.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace core::audio {

/// The record of GetDeviceParam type 0 selector 1 (the active driver channels): bit i of
/// word i / 32 enables channel i; a count of 0 keeps that direction's selection.
struct CoreAsioChannelMasks {
  LONG inputWordCount = 0;
  LONG outputWordCount = 0;
  const DWORD* inputWords = nullptr;
  const DWORD* outputWords = nullptr;
};

/// The private settings file read at every open: [debug] show, [sync] input.
inline constexpr const char* kAudioSettingsFile = "ressaaudio.ini";

class CoreAudioDevice final : public com::ComObject<ICoreAudio> {
 public:
  /// A device over `backends` (which outlive it). [UI thread]
  explicit CoreAudioDevice(CoreAudioBackends backends);

  HRESULT GetDeviceCount(LONG listType, LONG* count) override;
  HRESULT GetDeviceName(LONG listType, LONG index, char* text, LONG size, LONG* length) override;
  HRESULT GetDeviceCaps(std::uintptr_t window, LONG listType, LONG index, LONG channels,
                        void* record) override;
  HRESULT SelectDevice(LONG listType, LONG index, LONG channels) override;
  HRESULT SetDeviceParam(LONG mode, LONG format) override;
  HRESULT GetDeviceParam(LONG type, LONG selector, void* record, std::intptr_t value) override;
  HRESULT SetClient(IUnknown* client) override;
  HRESULT ReleaseClient() override;
  HRESULT SetSampleRate(LONG rate) override;
  HRESULT GetChannelCounts(LONG* inputs, LONG* outputs) override;
  HRESULT GetChannelInfo(LONG direction, LONG channel, CoreChannelInfo* record, LONG recordSize,
                         LONG* needed) override;
  HRESULT GetChannelFormat(LONG channel, CoreChannelFormat* record) override;
  HRESULT Open(CoreOpenFormat* format) override;
  HRESULT Close() override;
  HRESULT Start() override;
  HRESULT Stop() override;
  HRESULT SetInputMonitor(const CoreInputMonitor* monitor) override;
  HRESULT GetPerformance(LONG type, LONG* out, LONG* out2) override;
  HRESULT OnDeviceChange(DWORD code, const CoreDeviceBroadcast* header, DWORD* flags) override;
  HRESULT SetSyncInterval(LONG ms) override;
  HRESULT GetSyncInterval(LONG* ms) override;
  HRESULT SetClockEvent(sys::HANDLE event) override;
  HRESULT GetStreamPosition(CoreStreamPosition* position) override;
  HRESULT GetEffectCount(LONG* count) override;
  HRESULT GetEffectInfo(LONG index, CoreEffectInfo* record, LONG recordSize, LONG* needed) override;
  HRESULT FreeEffectList() override;

 protected:
  ~CoreAudioDevice() override;

 private:
  enum State { kClosed = 0, kOpen = 1, kRunning = 2 };
  enum ListType { kAsioList = 0, kWaveInList = 1, kDirectSoundList = 4, kKsCapture = 5, kKsRender = 6 };

  struct PcmRef {
    ::audio::PcmBackend* backend = nullptr;
    std::string name;
  };

  // Lists (CoreAudioDeviceLists.cpp).
  CoreDeviceList* List(LONG listType);
  HRESULT BuildList(LONG listType);
  std::vector<CoreDeviceEntry> Enumerate(LONG listType) const;
  std::vector<PcmRef> PcmDevices(::audio::PcmDirection direction) const;
  PcmRef FindPcm(::audio::PcmDirection direction, const std::string& name) const;
  HRESULT ProbeWaveIn(CoreDeviceEntry& entry);
  HRESULT ProbeDirectSound(CoreDeviceEntry& entry);
  HRESULT ProbeAsio(std::uintptr_t window, LONG index, CoreDeviceEntry& entry);
  DWORD WaveModeMask(LONG format);
  bool WaveSelectionGone();

  // Streams (CoreAudioDeviceStream.cpp).
  HRESULT OpenWave(CoreOpenFormat* format, bool* normalPriority);
  HRESULT OpenAsio(CoreOpenFormat* format);
  // Closes an open device or stops a running one; the device is closed afterwards.
  void Shut();
  void CloseStreams();

  HRESULT SetActiveChannels(const CoreAsioChannelMasks* masks);
  HRESULT WaveBufferSettings(LONG selector, void* record);

  CoreAudioBackends m_backends;
  sys::CriticalSection m_streamLock;

  // Selection.
  LONG m_mode = 1;
  LONG m_format = 1;
  LONG m_rateIndex = 2;
  LONG m_asioIndex = 0;
  LONG m_waveInIndex = 0;
  LONG m_waveInChannels = 2;
  LONG m_directSoundIndex = 0;
  LONG m_inputCount = 2;
  LONG m_outputCount = 2;
  std::vector<bool> m_asioInputs;
  std::vector<bool> m_asioOutputs;
  DWORD m_asioRateMask = 0;
  CoreWaveBufferSettings m_waveSettings;

  // Lists.
  CoreDeviceList m_asioList;
  CoreDeviceList m_waveInList;
  CoreDeviceList m_directSoundList;
  bool m_asioBuilt = false;
  bool m_waveInBuilt = false;
  bool m_directSoundBuilt = false;
  bool m_waveInDirty = false;
  bool m_directSoundDirty = false;
  std::size_t m_lastCaptureCount = 0;
  std::size_t m_lastPlaybackCount = 0;

  // Client.
  com::ComPtr<ICoreAudioClient> m_client;
  std::uintptr_t m_window = 0;

  // State.
  std::atomic<int> m_state{kClosed};
  LONG m_openMode = 1;
  LONG m_syncIntervalMs = 50;
  LONG m_statisticsMs = 100;
  LONG m_debugShow = 0;
  bool m_captureSync = false;

  CoreAudioClock m_clock;
  CoreBlockTiming m_timing;
  CoreWaveStream m_wave;
  CoreAsioStream m_asio;
  CoreKsDevice m_ks;
  CoreEffectList m_effects;
};

/// The rate in Hz of rate index 0-4, its bit in a rate mask and the block multiplier.
struct CoreRate {
  LONG hz;
  DWORD bit;
  std::uint32_t multiplier;
};
inline constexpr CoreRate kCoreRates[5] = {
    {11025, 1, 1}, {22050, 2, 2}, {44100, 4, 4}, {48000, 32, 4}, {96000, 128, 8}};

} // namespace core::audio
