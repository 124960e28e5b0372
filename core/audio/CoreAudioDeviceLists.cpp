// The device lists of CoreAudioDevice: building and merging, probing, selection and device
// changes.
#include "core/audio/CoreAudioDevice.h"

#include "platform/com/Border.h"

#include <algorithm>
#include <cstring>

namespace core::audio {

namespace {

using ::audio::PcmDirection;
using ::audio::PcmFormat;

constexpr std::size_t kMono = 0;    // caps[0..3]: mono masks by sample format
constexpr std::size_t kStereo = 4;  // caps[4..7]: stereo masks
// The slot within each group of four that the listing and the probes fill: caps[1] for mono and
// caps[5] for stereo. WaveModeMask indexes the groups with the same format number.
constexpr LONG kFormat16 = 1;

PcmFormat Format16(LONG rate, int channels) { return {static_cast<int>(rate), channels, 2}; }

} // namespace

// Joins the devices of all backends in backend order. The position in this vector is what
// Enumerate stores as deviceId: if the first backend has 2 devices, the second one's first device
// is 2. Positions shift when devices come or go.
std::vector<CoreAudioDevice::PcmRef> CoreAudioDevice::PcmDevices(PcmDirection direction) const {
  std::vector<PcmRef> devices;
  for (::audio::PcmBackend* backend : m_backends.pcm)
    for (std::string& name : backend->DeviceNames(direction)) devices.push_back({backend, std::move(name)});
  return devices;
}

// The first device of that name wins if two backends share one. No match gives a null backend,
// which callers must test.
CoreAudioDevice::PcmRef CoreAudioDevice::FindPcm(PcmDirection direction, const std::string& name) const {
  for (PcmRef& device : PcmDevices(direction))
    if (device.name == name) return device;
  return {};
}

// Returns null for the two direct device types, which m_ks handles, and for unknown numbers.
// BuildList uses the result unchecked, so its callers must pass a valid type.
CoreDeviceList* CoreAudioDevice::List(LONG listType) {
  switch (listType) {
    case kAsioList: return &m_asioList;
    case kWaveInList: return &m_waveInList;
    case kDirectSoundList: return &m_directSoundList;
    default: return nullptr;
  }
}

// Produces fresh entries without touching the stored lists. Capture entries arrive with the masks
// of the three lower rates, while driver and playback entries have empty caps until they are
// probed.
std::vector<CoreDeviceEntry> CoreAudioDevice::Enumerate(LONG listType) const {
  std::vector<CoreDeviceEntry> entries;
  if (listType == kAsioList) {
    for (const std::string& name : m_asio.DriverNames()) entries.push_back({name, 0, {}, 0});
    return entries;
  }
  const PcmDirection direction = listType == kWaveInList ? PcmDirection::Capture : PcmDirection::Playback;
  LONG number = 0;
  for (const PcmRef& device : PcmDevices(direction)) {
    CoreDeviceEntry entry{device.name, number++, {}, 0};
    if (listType == kWaveInList) {
      // The rates every capture device is asked at listing; 48000 and 96000 wait for a probe.
      for (int i = 0; i < 3; ++i) {
        // Each supported rate adds its bit: a device that takes 11025, 22050 and 44100 in mono
        // gets 1 + 2 + 4 = 7 in its mono mask.
        if (device.backend->Supports(direction, device.name, Format16(kCoreRates[i].hz, 1)))
          entry.caps[kMono + kFormat16] |= kCoreRates[i].bit;
        if (device.backend->Supports(direction, device.name, Format16(kCoreRates[i].hz, 2)))
          entry.caps[kStereo + kFormat16] |= kCoreRates[i].bit;
      }
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// The first call fills the list and later calls merge a new enumeration only if a device change
// marked it dirty. The driver list has no dirty flag, so it is enumerated once.
HRESULT CoreAudioDevice::BuildList(LONG listType) {
  CoreDeviceList& list = *List(listType);
  bool& built = listType == kAsioList ? m_asioBuilt : listType == kWaveInList ? m_waveInBuilt : m_directSoundBuilt;
  if (!built) {
    for (CoreDeviceEntry& entry : Enumerate(listType)) list.Append(std::move(entry));
    built = true;
    return S_OK;
  }
  bool* dirty = listType == kWaveInList ? &m_waveInDirty : listType == kDirectSoundList ? &m_directSoundDirty : nullptr;
  // The flag is cleared after the merge, so an enumeration that throws leaves the refresh pending
  // for the next call.
  if (dirty && *dirty) {
    list.Merge(Enumerate(listType));
    *dirty = false;
  }
  return S_OK;
}

// This call builds or refreshes the list; GetDeviceName, GetDeviceCaps and SelectDevice only look
// entries up in it. Types 5 and 6 become directions 0 and 1 for m_ks.
HRESULT CoreAudioDevice::GetDeviceCount(LONG listType, LONG* count) {
  if (!count) return E_POINTER;
  if (listType == kKsCapture || listType == kKsRender) return m_ks.GetDeviceCount(listType - kKsCapture, count);
  if (!List(listType)) return E_INVALIDARG;
  const HRESULT result = com::CallAtBorder([&] { return BuildList(listType); });
  *count = SUCCEEDED(result) ? static_cast<LONG>(List(listType)->Count()) : 0;
  return result;
}

HRESULT CoreAudioDevice::GetDeviceName(LONG listType, LONG index, char* text, LONG size, LONG* length) {
  if (listType == kKsCapture || listType == kKsRender)
    return m_ks.GetDeviceName(listType - kKsCapture, index, text, size, length);
  CoreDeviceList* list = List(listType);
  if (!list) return E_INVALIDARG;
  const CoreDeviceEntry* entry = list->Find(index);
  if (!entry || (text && size <= 0)) return E_INVALIDARG;
  if (text) {
    // One place is kept for the terminator: a name of 10 characters in a size of 8 is cut to 7.
    // The length reported is still the full 11, and a null text asks for it alone.
    const std::size_t chars = std::min<std::size_t>(entry->name.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(text, entry->name.data(), chars);
    text[chars] = '\0';
  }
  if (length) *length = static_cast<LONG>(entry->name.size() + 1);
  return S_OK;
}

// Adds the two rates left out at listing to the masks already there, so a mono mask of 7 becomes
// 39 if 48000 works too.
HRESULT CoreAudioDevice::ProbeWaveIn(CoreDeviceEntry& entry) {
  const std::vector<PcmRef> devices = PcmDevices(PcmDirection::Capture);
  auto at = static_cast<std::size_t>(entry.deviceId);
  // deviceId is a position from an earlier enumeration, so it is trusted only if the name there
  // still matches. Otherwise the device is searched by name and the new position is stored; if it
  // has disappeared, the entry is marked gone.
  if (at >= devices.size() || devices[at].name != entry.name) {
    const auto same = std::find_if(devices.begin(), devices.end(), [&](const PcmRef& d) { return d.name == entry.name; });
    if (same == devices.end()) {
      entry.flags |= CoreDeviceEntry::kGone;
      return E_INVALIDARG;
    }
    at = static_cast<std::size_t>(same - devices.begin());
    entry.deviceId = static_cast<LONG>(at);
  }
  const PcmRef& device = devices[at];
  for (int i = 3; i < 5; ++i) {
    if (device.backend->Supports(PcmDirection::Capture, device.name, Format16(kCoreRates[i].hz, 1)))
      entry.caps[kMono + kFormat16] |= kCoreRates[i].bit;
    if (device.backend->Supports(PcmDirection::Capture, device.name, Format16(kCoreRates[i].hz, 2)))
      entry.caps[kStereo + kFormat16] |= kCoreRates[i].bit;
  }
  // Set even if neither rate was accepted: it means the device has been asked, not that it
  // supports more.
  entry.flags |= CoreDeviceEntry::kProbed;
  return S_OK;
}

// Finds the device by name, not by position, and tests all five rates in stereo only. Support for
// all of them gives 1 + 2 + 4 + 32 + 128 = 167.
HRESULT CoreAudioDevice::ProbeDirectSound(CoreDeviceEntry& entry) {
  const PcmRef device = FindPcm(PcmDirection::Playback, entry.name);
  if (!device.backend) {
    entry.flags |= CoreDeviceEntry::kGone;
    return E_INVALIDARG;
  }
  for (const CoreRate& rate : kCoreRates)
    if (device.backend->Supports(PcmDirection::Playback, device.name, Format16(rate.hz, 2)))
      entry.caps[kStereo + kFormat16] |= rate.bit;
  entry.flags |= CoreDeviceEntry::kProbed;
  return S_OK;
}

HRESULT CoreAudioDevice::ProbeAsio(std::uintptr_t window, LONG index, CoreDeviceEntry& entry) {
  // With a stream open, only the driver that is streaming may be probed; others answer S_FALSE and
  // keep their entry as it was.
  if (m_state != kClosed && (m_openMode != 0 || index != m_asioIndex)) return S_FALSE;
  CoreAsioCaps caps;
  if (FAILED(m_asio.Probe(entry.name, m_client ? m_window : window, &caps))) {
    // Dropping the flag makes SelectDevice and SetDeviceParam refuse the driver until a later
    // probe succeeds, although old figures may remain in caps.
    entry.flags &= ~CoreDeviceEntry::kProbed;
    return E_FAIL;
  }
  // Driver entries reuse the mask array as raw storage for CoreAsioCaps, so this memory must not
  // be read as rate masks for them. The assertion stops the build if the structure outgrows the
  // array.
  static_assert(sizeof(caps) <= sizeof(entry.caps));
  std::memcpy(entry.caps, &caps, sizeof(caps));
  entry.flags |= CoreDeviceEntry::kProbed;
  return S_OK;
}

HRESULT CoreAudioDevice::GetDeviceCaps(std::uintptr_t window, LONG listType, LONG index, LONG channels,
                                       void* record) {
  if (!record) return E_POINTER;
  if (listType == kKsCapture || listType == kKsRender)
    return m_ks.GetDeviceCaps(listType - kKsCapture, index, channels, static_cast<CoreRateMasks*>(record));
  CoreDeviceList* list = List(listType);
  if (!list) return E_INVALIDARG;
  CoreDeviceEntry* entry = list->Find(index);
  if (!entry) return E_INVALIDARG;
  return com::CallAtBorder([&]() -> HRESULT {
    if (listType == kAsioList) {
      const HRESULT probed = ProbeAsio(window, index, *entry);
      // S_FALSE counts as a success code, so FAILED would let it through and stale caps would be
      // copied. Comparing with S_OK leaves the record untouched.
      if (probed != S_OK) return probed;
      std::memcpy(record, entry->caps, sizeof(CoreAsioCaps));
      return S_OK;
    }
    if (listType == kWaveInList ? (channels != 1 && channels != 2) : channels != 2) return E_INVALIDARG;
    // Wave and playback devices are probed once and then answered from the entry, whereas a driver
    // is probed on every call.
    if (!(entry->flags & CoreDeviceEntry::kProbed)) {
      // An unprobed playback device is not tried while a stream is open; S_FALSE tells the caller
      // that the record was not filled.
      if (listType == kDirectSoundList && m_state != kClosed) return S_FALSE;
      const HRESULT probed = listType == kWaveInList ? ProbeWaveIn(*entry) : ProbeDirectSound(*entry);
      if (FAILED(probed)) return probed;
    }
    std::memcpy(record, entry->caps + (channels == 1 ? kMono : kStereo), sizeof(CoreRateMasks));
    return S_OK;
  });
}

HRESULT CoreAudioDevice::SelectDevice(LONG listType, LONG index, LONG channels) {
  if (listType == kKsCapture || listType == kKsRender) return m_ks.SelectDevice(listType - kKsCapture, index, channels);
  // Index -1 deselects capture, which leaves the wave mode with playback alone and no inputs.
  if (listType == kWaveInList && index == -1) {
    m_waveInIndex = -1;
    if (m_mode == 1) m_inputCount = 0;
    return S_OK;
  }
  CoreDeviceList* list = List(listType);
  if (!list) return E_INVALIDARG;
  CoreDeviceEntry* entry = list->Find(index);
  if (!entry) return E_INVALIDARG;
  const auto empty = [](const DWORD* masks) { return std::all_of(masks, masks + 4, [](DWORD m) { return m == 0; }); };
  switch (listType) {
    case kAsioList: {
      // The channel counts and rates come from the probe, so GetDeviceCaps must have succeeded for
      // this driver first.
      if (!(entry->flags & CoreDeviceEntry::kProbed)) return E_INVALIDARG;
      CoreAsioCaps caps;
      std::memcpy(&caps, entry->caps, sizeof(caps));
      if (caps.rateMask == 0) return E_FAIL;
      m_asioIndex = index;
      m_asioInputs.assign(static_cast<std::size_t>(caps.inputChannels), false);
      m_asioOutputs.assign(static_cast<std::size_t>(caps.outputChannels), false);
      // Selecting a driver discards the earlier channel selection and enables the first two
      // channels of each direction, or fewer if the driver has fewer.
      for (std::size_t i = 0; i < 2; ++i) {
        if (i < m_asioInputs.size()) m_asioInputs[i] = true;
        if (i < m_asioOutputs.size()) m_asioOutputs[i] = true;
      }
      m_asioRateMask = caps.rateMask;
      if (m_mode == 0) {
        m_inputCount = (caps.inputChannels + 1) & ~1;
        m_outputCount = (caps.outputChannels + 1) & ~1;
      }
      return S_OK;
    }
    case kWaveInList:
      if (channels != 1 && channels != 2) return E_INVALIDARG;
      // A capture device can pass without a probe, because the listing already filled the lower
      // rates.
      if (empty(entry->caps + (channels == 1 ? kMono : kStereo))) return E_FAIL;
      m_waveInIndex = index;
      m_waveInChannels = channels;
      // Two inputs are reported even for a mono selection; GetChannelInfo then gives channel 1
      // state 2.
      if (m_mode == 1) m_inputCount = 2;
      return S_OK;
    default:
      if (channels != 2) return E_INVALIDARG;
      // Playback masks are empty until GetDeviceCaps has probed the device, so an unprobed one
      // fails here.
      if (empty(entry->caps + kStereo)) return E_FAIL;
      m_directSoundIndex = index;
      if (m_mode == 1) m_outputCount = 2;
      return S_OK;
  }
}

// Returns the rates that both selected devices support: playback 36 and capture 7 leave 4, which
// is 44100 alone. Without capture the playback mask stands by itself, and a missing entry or bad
// format gives 0.
DWORD CoreAudioDevice::WaveModeMask(LONG format) {
  if (format < 0 || format > 3) return 0;
  const CoreDeviceEntry* output = m_directSoundList.Find(m_directSoundIndex);
  if (!output) return 0;
  DWORD mask = output->caps[kStereo + static_cast<std::size_t>(format)];
  if (m_waveInIndex != -1) {
    const CoreDeviceEntry* input = m_waveInList.Find(m_waveInIndex);
    if (!input) return 0;
    mask &= input->caps[(m_waveInChannels == 1 ? kMono : kStereo) + static_cast<std::size_t>(format)];
  }
  return mask;
}

// OnDeviceChange calls this after refreshing the lists. A capture index of -1 is a choice, not a
// loss, and never counts as gone.
bool CoreAudioDevice::WaveSelectionGone() {
  return !m_directSoundList.Find(m_directSoundIndex) ||
         (m_waveInIndex != -1 && !m_waveInList.Find(m_waveInIndex));
}

HRESULT CoreAudioDevice::OnDeviceChange(DWORD code, const CoreDeviceBroadcast*, DWORD* flags) {
  DWORD result = 0;
  const bool handled = code == 7 || (code >= 0x8000 && code <= 0x8004);
  if (handled) {
    com::CallAtBorder([&] {
      // A list that was never built needs no mark, as its first build enumerates the devices
      // anyway.
      if (m_waveInBuilt) m_waveInDirty = true;
      if (m_directSoundBuilt) m_directSoundDirty = true;
      const std::size_t captures = PcmDevices(PcmDirection::Capture).size();
      const std::size_t playbacks = PcmDevices(PcmDirection::Playback).size();
      const bool captureDown = captures < m_lastCaptureCount;
      const bool playbackDown = playbacks < m_lastPlaybackCount;
      if (captures != m_lastCaptureCount || playbacks != m_lastPlaybackCount) result |= 0x80000000u;
      m_lastCaptureCount = captures;
      m_lastPlaybackCount = playbacks;
      // After a loss the affected list is merged at once, because the selection may have gone with
      // the device. An arrival only leaves the dirty mark for the next GetDeviceCount.
      if (captureDown || playbackDown) {
        if (captureDown && m_waveInBuilt) BuildList(kWaveInList);
        if (playbackDown && m_directSoundBuilt) BuildList(kDirectSoundList);
        const bool gone = WaveSelectionGone();
        if (m_state != kClosed && m_openMode == 1 && gone) {
          Shut();
          result |= 0x1;
        }
        if (m_mode == 0) result |= 0x8;
        if (m_mode == 1 && gone) result |= 0x4;
        result |= m_ks.OnDeviceChange();
      }
      // Any change of the counts closes a stream that is still open, in every mode. If the lost
      // selection already shut it above, this is skipped: that wave mode case gives 0x80000005,
      // while losing an unselected device gives 0x80000003, each before the bits of m_ks.
      if (m_state != kClosed && (result & 0x80000000u)) {
        Shut();
        result |= 0x3;
      }
    });
  }
  if (flags) *flags = result;
  return S_OK;
}

} // namespace core::audio
