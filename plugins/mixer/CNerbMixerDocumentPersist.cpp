// The mixer's state in the project: one compound file in the host's stream, read only when
// the track map is loaded; and the current and default settings.
#include "plugins/mixer/CNerbMixerDocument.h"
#include "plugins/mixer/MixerStorage.h"

#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"

namespace mixer {

namespace {

constexpr const char* kSettingStream = "SettingInfo";

}  // namespace

HRESULT CNerbMixerDocument::GetClassID(CLSID* classId) {
  if (!classId) return E_POINTER;
  *classId = CLSID_NerbMixerDocument;
  return S_OK;
}

// Only keeps the stream. Nothing is parsed here; LoadDeferredSettings reads it later. The old kept
// stream is dropped first, so a failed Clone leaves nothing from an earlier load behind.
HRESULT CNerbMixerDocument::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  m_keptStream = nullptr;
  com::ComPtr<IStream> clone;
  if (FAILED(stream->Clone(clone.Put())) || !clone) return E_FAIL;
  // A clone has its own seek position over the same bytes, so the host moving its pointer
  // afterwards does not disturb the later read.
  m_keptStream = clone;
  return S_OK;
}

HRESULT CNerbMixerDocument::SaveInto(IStorage* storage) {
  // Each part is written whatever the previous one answered: a part that fails loses only
  // itself.
  m_session.Parameters().Save(storage);
  if (CMixer* mixer = m_session.Mixer()) mixer->SaveState(storage);
  m_trackMap.SaveToStorage(storage);
  CSettingInfosCurrent settings;
  GetCurrentSettings(settings);
  settings.SaveToStorage(storage, kSettingStream);
  return S_OK;
}

// Writes the whole compound file from position 0, where LoadDeferredSettings also seeks to before
// opening it. The modified flag is cleared only after the commit succeeded, so a failed save
// leaves the document marked as changed.
HRESULT CNerbMixerDocument::Save(IStream* stream, BOOL clearDirty) {
  if (!stream) return E_POINTER;
  com::ComPtr<IStorage> root;
  if (FAILED(stream->Seek(0, STREAM_SEEK_SET, nullptr)) ||
      FAILED(storage::StgCreateDocfileOnStream(stream, kCreateMode, root.Put())))
    return E_FAIL;
  SaveInto(root.Get());
  if (FAILED(root->Commit(0))) return E_FAIL;
  if (clearDirty) m_session.SetModified(false);
  return S_OK;
}

// Gets the size by really saving into a scratch memory stream and measuring it. FALSE keeps the
// modified flag as it is, because the project itself has not been saved.
HRESULT CNerbMixerDocument::GetSizeMax(ULONGLONG* size) {
  if (!size) return E_POINTER;
  com::ComPtr<IStream> scratch;
  if (FAILED(storage::CreateMemoryStream(scratch.Put())) || FAILED(Save(scratch.Get(), FALSE)))
    return E_FAIL;
  STATSTG stat{};
  if (FAILED(scratch->Stat(&stat, STATFLAG_NONAME))) return E_FAIL;
  *size = stat.cbSize;
  return S_OK;
}

// The parts load in a fixed order and the first failure stops the rest. A missing mixer is skipped
// without counting as a failure.
HRESULT CNerbMixerDocument::LoadFrom(IStorage* storage) {
  HRESULT hr = m_session.Parameters().Load(storage);
  if (SUCCEEDED(hr) && m_session.Mixer()) hr = m_session.Mixer()->LoadState(storage);
  if (SUCCEEDED(hr)) {
    hr = m_trackMap.LoadFromStorage(storage);
    // A map that failed halfway is emptied, so no partly loaded parts stay in use.
    if (FAILED(hr)) m_trackMap.Reset();
  }
  if (SUCCEEDED(hr)) {
    CSettingInfosCurrent settings;
    GetCurrentSettings(settings);
    hr = settings.LoadFromStorage(storage, kSettingStream);
    // Must come after the track map is loaded: SetCurrentSettings compares the new switches with
    // the map's to decide which ones to apply.
    if (SUCCEEDED(hr)) SetCurrentSettings(settings);
  }
  return hr;
}

// Reads the stream kept by Load and returns 1 on success, 0 on failure or when nothing was kept.
int CNerbMixerDocument::LoadDeferredSettings() {
  if (!m_keptStream) return 0;
  // Taken out of the member before reading, so each kept stream is tried once, even if it fails; a
  // second call returns 0.
  com::ComPtr<IStream> kept = std::move(m_keptStream);
  m_keptStream = nullptr;
  com::ComPtr<IStorage> root;
  HRESULT hr = kept->Seek(0, STREAM_SEEK_SET, nullptr);
  // Opened read-write as every mixer element is; nothing is committed back into the stream.
  if (SUCCEEDED(hr)) hr = storage::StgOpenStorageOnStream(kept.Get(), kOpenMode, root.Put());
  if (SUCCEEDED(hr)) hr = InSongStep("NerbMixer Loading TrackMap", [&] { return LoadFrom(root.Get()); });
  // Done on success and failure alike, after the load, so that changes made while restoring do not
  // leave the document marked as modified.
  m_session.SetModified(false);
  if (FAILED(hr)) {
    sys::CriticalSectionLock lock(DocumentLock());
    m_currentSettings.ResetSwitches();
    return 0;
  }
  return 1;
}

// Copies the four fields under the lock, so the caller can work on its own copy, for example write
// it to storage, without holding the document lock.
void CNerbMixerDocument::GetCurrentSettings(CSettingInfosCurrent& settings) const {
  sys::CriticalSectionLock lock(DocumentLock());
  settings.switches = m_currentSettings.switches;
  settings.settingName = m_currentSettings.settingName;
  settings.deviceName = m_currentSettings.deviceName;
  settings.channelCount = m_currentSettings.channelCount;
}

void CNerbMixerDocument::SetCurrentSettings(const CSettingInfosCurrent& settings) {
  bool audio = false, midi = false, indication = false;
  {
    sys::CriticalSectionLock lock(DocumentLock());
    m_currentSettings.switches = settings.switches;
    m_currentSettings.settingName = settings.settingName;
    m_currentSettings.deviceName = settings.deviceName;
    m_currentSettings.channelCount = settings.channelCount;
    // Both sides are reduced to on or off before comparing: a switch of 2 against a map value of 1
    // is no change, 0 against 1 is one.
    audio = (settings.switches.audioRecording != 0) != (m_trackMap.audioRecording != 0);
    midi = (settings.switches.midiRecording != 0) != (m_trackMap.midiRecording != 0);
    indication = (settings.switches.rightLeftIndication != 0) != (m_trackMap.pickupIndication != 0);
  }
  // The map takes the switches that changed, each in its own step (switching recording off
  // disarms the parts).
  if (audio) SetAudioRecordingEnabled(settings.switches.audioRecording != 0);
  if (midi) SetMidiRecordingEnabled(settings.switches.midiRecording != 0);
  if (indication) SetPickupIndication(settings.switches.rightLeftIndication != 0);
  // Applied on every call, unlike the three switches above, which are passed on only when they
  // differ from the map.
  SetInternalSynthBalance(settings.switches.synthBalance);
}

MixerSwitches CNerbMixerDocument::GetDefaultSettings() const {
  sys::CriticalSectionLock lock(DocumentLock());
  return m_defaultSwitches.switches;
}

// Changes the defaults only; the current settings stay as they are. The lock covers just the
// member, and the write that follows uses the argument, so it runs without the lock.
void CNerbMixerDocument::SetDefaultSettings(const MixerSwitches& switches) {
  {
    sys::CriticalSectionLock lock(DocumentLock());
    m_defaultSwitches.switches = switches;
  }
  WriteDefaultSwitches(switches);
}

}  // namespace mixer
