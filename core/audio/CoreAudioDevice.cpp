/*
 * Answers the host's settings and query calls on the audio device and creates the device object.
 * SetDeviceParam and SetSampleRate check a request against the capabilities recorded for the
 * selected devices and store the choice in members that later queries read; mode 2 is handed to
 * m_ks. Order matters: devices are listed and probed first, then SetDeviceParam fixes mode and
 * format, and SetSampleRate tests the rate against both. GetPerformance and GetStreamPosition hold
 * m_streamLock while they read the clock. SetClient and ReleaseClient bracket the use of the
 * host's callback interface, and releasing it shuts the streams.
 */
#include "core/audio/CoreAudioDevice.h"

#include "core/AudioDeviceFactory.h"
#include "platform/audio/StreamClock.h"
#include "platform/com/Border.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace core::audio {

namespace {

// The smallest record GetChannelInfo accepts, and the amount it adds to the name length for the
// needed size: a name of 10 characters needs 26.
constexpr LONG kChannelInfoHead = 16;
constexpr LONG kNamesAt = offsetof(CoreChannelInfo, name);

} // namespace

// m_asio is built from the member m_backends because the parameter has already been moved from;
// this relies on m_backends being declared before m_asio. The two device counts are the baseline
// OnDeviceChange compares with.
CoreAudioDevice::CoreAudioDevice(CoreAudioBackends backends)
    : m_backends(std::move(backends)), m_asio(m_backends.asio) {
  m_lastCaptureCount = PcmDevices(::audio::PcmDirection::Capture).size();
  m_lastPlaybackCount = PcmDevices(::audio::PcmDirection::Playback).size();
}

// ReleaseClient shuts the streams while the client still exists. CloseStreams also covers a device
// that never had a client.
CoreAudioDevice::~CoreAudioDevice() {
  if (m_client) ReleaseClient();
  CloseStreams();
}

// m_mode is written last, so a refused mode or format leaves the previous mode in force. Modes 0
// and 1 also recompute the channel counts, which SelectDevice updates only for the mode in use.
HRESULT CoreAudioDevice::SetDeviceParam(LONG mode, LONG format) {
  switch (mode) {
    case 0: {
      const CoreDeviceEntry* driver = m_asioList.Find(m_asioIndex);
      if (!driver || !(driver->flags & CoreDeviceEntry::kProbed)) return E_FAIL;
      CoreAsioCaps caps;
      std::memcpy(&caps, driver->caps, sizeof(caps));
      if (caps.rateMask == 0) return E_FAIL;
      // Channel counts are rounded up to even: 3 inputs give (3 + 1) & ~1 = 4, while 2 stay 2 and
      // 0 stays 0. GetChannelInfo marks the added channel with state 2.
      m_inputCount = (caps.inputChannels + 1) & ~1;
      m_outputCount = (caps.outputChannels + 1) & ~1;
      break;
    }
    case 1:
      // A zero mask means that the selected playback and capture devices share no known rate in
      // this format, or that one of them is not in its list.
      if (WaveModeMask(format) == 0) return E_FAIL;
      m_format = format;
      m_inputCount = m_waveInIndex == -1 ? 0 : 2;
      m_outputCount = 2;
      break;
    case 2:
      if (FAILED(m_ks.SetFormat(format))) return E_FAIL;
      m_format = format;
      break;
    default:
      return E_INVALIDARG;
  }
  m_mode = mode;
  return S_OK;
}

// Works on copies of both selections and stores them only after every check has passed, so an
// error in the output half cannot leave the input half changed.
HRESULT CoreAudioDevice::SetActiveChannels(const CoreAsioChannelMasks* masks) {
  if (!masks) return E_POINTER;
  const CoreDeviceEntry* driver = m_asioList.Find(m_asioIndex);
  if (!driver) return E_FAIL;
  CoreAsioCaps caps;
  std::memcpy(&caps, driver->caps, sizeof(caps));
  struct Direction {
    LONG words;
    const DWORD* bits;
    LONG channels;
    std::vector<bool>* flags;
  };
  Direction directions[2] = {{masks->inputWordCount, masks->inputWords, caps.inputChannels, &m_asioInputs},
                             {masks->outputWordCount, masks->outputWords, caps.outputChannels, &m_asioOutputs}};
  std::vector<bool> result[2] = {m_asioInputs, m_asioOutputs};
  for (int d = 0; d < 2; ++d) {
    const Direction& direction = directions[d];
    if (direction.words == 0) continue;
    if (!direction.bits) return E_POINTER;
    // The word count must match the driver's channels exactly: 32 channels take (32 + 31) / 32 = 1
    // word, 33 take 2. Channel 35 is then bit 3 of word 1.
    if (direction.words != (direction.channels + 31) / 32) return E_INVALIDARG;
    result[d].assign(static_cast<std::size_t>(direction.channels), false);
    for (LONG i = 0; i < direction.channels; ++i)
      result[d][static_cast<std::size_t>(i)] = (direction.bits[i / 32] >> (i % 32)) & 1;
  }
  const auto any = [](const std::vector<bool>& v) { return std::find(v.begin(), v.end(), true) != v.end(); };
  // A selection with no channel in either direction is refused; one direction alone may be empty.
  if (!any(result[0]) && !any(result[1])) return E_INVALIDARG;
  m_asioInputs = std::move(result[0]);
  m_asioOutputs = std::move(result[1]);
  return S_OK;
}

// Selector 0 copies the settings out, and the other selector merges the record into them. The
// first four words are independent and a zero keeps the current value. The last four are taken
// together, zeros included, and only when word 4 is nonzero.
HRESULT CoreAudioDevice::WaveBufferSettings(LONG selector, void* record) {
  if (!record) return E_POINTER;
  auto* words = static_cast<LONG*>(record);
  if (selector == 0) {
    std::memcpy(words, &m_waveSettings, sizeof(m_waveSettings));
    return S_OK;
  }
  CoreWaveBufferSettings next = m_waveSettings;
  LONG* current = reinterpret_cast<LONG*>(&next);
  for (int i = 0; i < 4; ++i)
    if (words[i] != 0) current[i] = words[i];
  if (words[4] != 0) {
    if (words[5] == 0 || (words[7] != 0 && words[7] != 1)) return E_INVALIDARG;
    for (int i = 4; i < 8; ++i) current[i] = words[i];
  }
  // Counts and lengths that cannot make a stream are refused rather than kept until the
  // next open fails on them.
  if (next.preOutputSamples < 0 || next.baseBlockFrames < 1 || next.captureBuffers < 2 || next.outputSlots < 2)
    return E_INVALIDARG;
  m_waveSettings = next;
  return S_OK;
}

HRESULT CoreAudioDevice::GetDeviceParam(LONG type, LONG selector, void* record, std::intptr_t value) {
  return com::CallAtBorder([&]() -> HRESULT {
    if (type == 0 && selector == 0) {
      const auto index = static_cast<LONG>(value);
      const CoreDeviceEntry* driver = m_asioList.Find(index);
      if (!driver) return E_INVALIDARG;
      // While a stream is open no control panel is opened: the driver in use answers S_OK and any
      // other one S_FALSE.
      if (m_state != kClosed) return m_openMode == 0 && index == m_asioIndex ? S_OK : S_FALSE;
      // Without a client, the record argument itself carries the window value; with one, the
      // client's main window is used.
      return m_asio.ControlPanel(driver->name, m_client ? m_window : reinterpret_cast<std::uintptr_t>(record));
    }
    if (type == 0 && selector == 1) return SetActiveChannels(static_cast<const CoreAsioChannelMasks*>(record));
    if (type == 1 && (selector == 0 || selector == 1)) return WaveBufferSettings(selector, record);
    if (type == 2) return m_ks.Control(selector, record, value);
    return E_INVALIDARG;
  });
}

// Accepts one client at a time; ReleaseClient must come before another. The members are set only
// once the interface and a nonzero window have been obtained, so a failed call leaves the device
// without a client.
HRESULT CoreAudioDevice::SetClient(IUnknown* client) {
  if (m_client || !client) return E_FAIL;
  com::ComPtr<ICoreAudioClient> audioClient;
  if (FAILED(client->QueryInterface(IID_ICoreAudioClient, audioClient.PutVoid())) || !audioClient) return E_FAIL;
  std::uintptr_t window = 0;
  if (FAILED(audioClient->GetMainWindowValue(&window)) || window == 0) return E_FAIL;
  m_client = std::move(audioClient);
  m_window = window;
  m_asio.SetMessageClient(m_client.Get());
  return S_OK;
}

HRESULT CoreAudioDevice::ReleaseClient() {
  if (!m_client) return E_FAIL;
  // The streams are shut before the client is dropped, and m_asio loses its raw pointer before the
  // reference that backs it is released.
  Shut();
  m_asio.SetMessageClient(nullptr);
  m_client = nullptr;
  m_window = 0;
  return S_OK;
}

HRESULT CoreAudioDevice::SetSampleRate(LONG rate) {
  const auto row = std::find_if(std::begin(kCoreRates), std::end(kCoreRates), [&](const CoreRate& r) { return r.hz == rate; });
  if (row == std::end(kCoreRates)) return E_INVALIDARG;
  if (m_mode == 2) {
    const HRESULT result = m_ks.SetSampleRate(true, rate);
    if (FAILED(result)) return result;
  } else {
    // Each rate has one bit in the mask: 36 is 4 + 32 and allows 44100 and 48000, so 22050 (bit 2)
    // gets E_INVALIDARG. An empty mask gives E_FAIL instead, since no rate could be accepted.
    const DWORD mask = m_mode == 0 ? m_asioRateMask : WaveModeMask(m_format);
    if (mask == 0) return E_FAIL;
    if (!(mask & row->bit)) return E_INVALIDARG;
    m_ks.SetSampleRate(false, rate);
  }
  m_rateIndex = static_cast<LONG>(row - std::begin(kCoreRates));
  return S_OK;
}

HRESULT CoreAudioDevice::GetChannelCounts(LONG* inputs, LONG* outputs) {
  if (!inputs || !outputs) return E_POINTER;
  if (m_mode == 2) return m_ks.GetChannelCounts(inputs, outputs);
  *inputs = m_inputCount;
  *outputs = m_outputCount;
  return S_OK;
}

HRESULT CoreAudioDevice::GetChannelInfo(LONG direction, LONG channel, CoreChannelInfo* record, LONG recordSize,
                                        LONG* needed) {
  const bool input = direction != 0;
  const LONG count = input ? m_inputCount : m_outputCount;
  if (channel < 0 || channel >= count || recordSize < kChannelInfoHead) return E_INVALIDARG;
  if (m_mode == 2) return m_ks.GetChannelInfo(direction, channel, record, recordSize, needed);
  const CoreDeviceEntry* entry = nullptr;
  LONG state = 0;
  if (m_mode == 0) {
    entry = m_asioList.Find(m_asioIndex);
    const std::vector<bool>& enabled = input ? m_asioInputs : m_asioOutputs;
    // State 0 is an enabled channel, 1 a disabled one, and 2 one that exists only through rounding
    // the count up to even, such as channel 3 of a driver with 3 inputs.
    state = static_cast<std::size_t>(channel) >= enabled.size() ? 2 : enabled[static_cast<std::size_t>(channel)] ? 0 : 1;
  } else if (input) {
    entry = m_waveInIndex == -1 ? nullptr : m_waveInList.Find(m_waveInIndex);
    state = channel == 1 && m_waveInChannels == 1 ? 2 : 0;
  } else {
    entry = m_directSoundList.Find(m_directSoundIndex);
  }
  if (!entry) return E_FAIL;
  if (record) {
    record->state = state;
    record->channel = channel;
    record->channelCount = count;
    // The name is cut so that it and its terminator stay inside the record.
    char* name = reinterpret_cast<char*>(record) + kNamesAt;
    // A recordSize of 48 leaves room for at most 32 characters of the name. The needed size below
    // is computed from the uncut name and is given for a null record too.
    const std::size_t chars = std::min<std::size_t>(entry->name.size(), static_cast<std::size_t>(recordSize - kChannelInfoHead));
    std::memcpy(name, entry->name.data(), chars);
    name[chars] = '\0';
  }
  if (needed) *needed = static_cast<LONG>(entry->name.size()) + kChannelInfoHead;
  return S_OK;
}

HRESULT CoreAudioDevice::GetChannelFormat(LONG channel, CoreChannelFormat* record) {
  if (!record) return E_POINTER;
  // Answers only between Open and Start; a running stream gets E_FAIL as well as a closed one.
  if (m_state != kOpen) return E_FAIL;
  if (m_openMode == 2) return m_ks.GetChannelFormat(channel, record);
  if (m_openMode == 0) {
    const long type = m_asio.InputType(channel);
    if (type < 0) return E_INVALIDARG;
    *record = {0, static_cast<LONG>(type)};
    return S_OK;
  }
  // Wave mode describes capture channels only. The value is the format number plus 8 for stereo,
  // so format 1 gives 9 in stereo and 1 in mono.
  if (m_waveInIndex == -1 || channel < 0 || channel >= m_waveInChannels) return E_INVALIDARG;
  *record = {1, m_format + (m_waveInChannels == 2 ? 8 : 0)};
  return S_OK;
}

HRESULT CoreAudioDevice::GetPerformance(LONG type, LONG* out, LONG* out2) {
  switch (type) {
    case 0:
      if (!out) return E_POINTER;
      *out = 256;
      return S_OK;
    case 1:
      if (!out) return E_POINTER;
      // For this type out is an input: it carries the new statistics interval.
      m_statisticsMs = *out;
      m_ks.SetStatisticsInterval(*out);
      return S_OK;
    case 2: {
      if (!out || !out2) return E_POINTER;
      sys::CriticalSectionLock lock(m_streamLock);
      *out = *out2 = 0;
      // A stream that is not running is no error here: both figures stay 0. GetStreamPosition
      // returns E_FAIL in the same state.
      if (m_state != kRunning) return S_OK;
      const LONG peak = m_timing.PeakLoad();
      const CoreStreamPosition clock = m_clock.GetState();
      switch (m_debugShow) {
        case 1: *out = peak; break;
        case 2: *out = m_timing.TicksPerMs(); break;
        case 3: *out = static_cast<LONG>(clock.updateTimeMs); break;
        case 4: *out = clock.measuredRate; break;
        case 5: *out = clock.driftMs; break;
        // A nonzero stop code takes precedence over the queue figure, and modes other than the
        // wave mode report 0.
        case 6: *out = m_openMode == 1 ? (m_wave.StopCode() != 0 ? m_wave.StopCode() : m_wave.MaxQueued()) : 0; break;
        default: *out = m_timing.TakeAverageLoad(::audio::MonotonicNanoseconds()); break;
      }
      *out2 = peak;
      return S_OK;
    }
    default:
      return E_INVALIDARG;
  }
}

HRESULT CoreAudioDevice::SetSyncInterval(LONG ms) {
  m_syncIntervalMs = ms;
  m_ks.SetSyncInterval(ms);
  return S_OK;
}

HRESULT CoreAudioDevice::GetSyncInterval(LONG* ms) {
  if (!ms) return E_POINTER;
  *ms = m_syncIntervalMs;
  return S_OK;
}

HRESULT CoreAudioDevice::SetClockEvent(sys::HANDLE event) {
  m_clock.SetNotifyEvent(event);
  return S_OK;
}

HRESULT CoreAudioDevice::GetStreamPosition(CoreStreamPosition* position) {
  if (!position) return E_POINTER;
  sys::CriticalSectionLock lock(m_streamLock);
  if (m_state != kRunning) return E_FAIL;
  *position = m_clock.GetState();
  return S_OK;
}

HRESULT CoreAudioDevice::GetEffectCount(LONG* count) { return m_effects.GetEffectCount(count); }

HRESULT CoreAudioDevice::GetEffectInfo(LONG index, CoreEffectInfo* record, LONG recordSize, LONG* needed) {
  return m_effects.GetEffectInfo(index, record, recordSize, needed);
}

HRESULT CoreAudioDevice::FreeEffectList() { return m_effects.FreeEffectList(); }

HRESULT CreateCoreAudioDevice(ICoreAudio** device) {
  if (!device) return E_POINTER;
  *device = nullptr;
  // The pointer has been cleared beforehand, so a failed creation leaves the caller with null. The
  // caller's reference is the one QueryInterface takes.
  return com::CallAtBorder([&] {
    auto object = com::MakeObject<CoreAudioDevice>(SystemAudioBackends());
    return object->QueryInterface(IID_ICoreAudio, reinterpret_cast<void**>(device));
  });
}

} // namespace core::audio
