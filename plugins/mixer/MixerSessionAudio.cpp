// The ten operations of the mixer interface that the host's audio engine drives.
#include "plugins/mixer/MixerSession.h"

#include "platform/com/TaskMemory.h"

#include <cstring>
#include <cwchar>

namespace mixer {

HRESULT MixerSession::GetVersion(DWORD version[3]) {
  if (!version) return E_POINTER;
  version[0] = 0x01000000;
  version[1] = 0xFFFFFFFF;
  version[2] = 0;
  return S_OK;
}

HRESULT MixerSession::GetInfo(AudioMixerInfo* info) {
  if (!info) return E_POINTER;
  // sizeof counts the terminating null as well, so the copy is a complete string. It is allocated
  // with the COM task allocator, so the receiver of the record frees it with CoTaskMemFree. The
  // record is filled in only after the allocation has succeeded.
  static constexpr wchar_t kName[] = L"Mixer";
  auto* name = static_cast<OLECHAR*>(CoTaskMemAlloc(sizeof(kName)));
  if (!name) return E_OUTOFMEMORY;
  std::memcpy(name, kName, sizeof(kName));
  info->kind = 1;
  info->name = name;
  info->format = 3;
  info->inputCount = m_mixer ? static_cast<DWORD>(m_mixer->GetUnitCount(kUnitCh)) : 0;
  return S_OK;
}

HRESULT MixerSession::SetInputState(DWORD input, DWORD command, const DWORD record[2]) {
  if (!m_mixer) return E_UNEXPECTED;
  // Starts as the requested input, so the host notice and the update still carry a usable index if
  // the mixer leaves it alone. A failed call returns before either is sent.
  LONG reported = static_cast<LONG>(input);
  const HRESULT hr = m_mixer->SetInputState(input, command, record, &reported);
  if (FAILED(hr)) return hr;
  if (command & kInputNotifyHost) NotifyHostInputChanged(reported);
  PostUpdate(kUnitCh, reported);
  return hr;
}

HRESULT MixerSession::GetInputInfo(DWORD input, DWORD info[4]) {
  return m_mixer ? m_mixer->GetInputState(input, info) : E_UNEXPECTED;
}

HRESULT MixerSession::SetInputLocks(DWORD input, DWORD bits) {
  if (!m_mixer) return E_UNEXPECTED;
  CMixerUnit* unit = m_mixer->FindUnit(kUnitCh, static_cast<int>(input));
  // The comparison is unsigned: an input of 0xFFFFFFFF reaches FindUnit as -1 but is refused here
  // whatever the unit count.
  if (!unit || input >= static_cast<DWORD>(m_mixer->GetUnitCount(kUnitCh))) return E_INVALIDARG;
  // All bits are passed as off before the host's bits are passed as on, so the call replaces the
  // earlier locks instead of adding to them.
  unit->SetLocks(~0, false);
  unit->SetLocks(static_cast<int>(bits), true);
  return S_OK;
}

HRESULT MixerSession::Activate() {
  if (!m_mixer) return S_FALSE;
  const HRESULT hr = m_mixer->Setup();
  // Before streaming starts: a larger CH count than the constructor allowed for.
  m_translator.Prepare(static_cast<std::size_t>(std::max(MaxInputUnitCount(), InputUnitCount())));
  // This and the translator's preparation run even when Setup fails; the caller still gets Setup's
  // result.
  ApplyPortAvailability();
  return hr;
}

HRESULT MixerSession::SetFormat(const DWORD format[11]) {
  if (!format) return E_POINTER;
  if (!m_mixer || !m_mixer->Engine()) return E_NOTIMPL;
  // The host's record is the engine's configuration record without its ramp-time words.
  MixEngineConfig config;
  config.mask = format[0];
  config.sampleRate = static_cast<LONG>(format[1]);
  config.blockSize = format[3];
  config.inputCount = format[5];
  config.outputCount = format[7];
  config.sourceCount = format[9];
  // The result is held back until the port counts, both port sets and the update have been dealt
  // with.
  const HRESULT hr = m_mixer->InitializeEngine(&config);
  m_ports.SetPortCount(kOutputSide, format[7]);
  RefreshPortSet(kOutputSide);
  m_ports.SetPortCount(kInputSide, format[5]);
  RefreshPortSet(kInputSide);
  PostUpdate(kAllUnitKinds, -1);
  return hr;
}

HRESULT MixerSession::Process(void* block) {
  if (!block) return E_POINTER;
  if (!m_mixer) return E_NOTIMPL;
  // The mixer gets the address of what the translator returns, not the host's block. Activate
  // prepares the translator for the unit count beforehand.
  return m_mixer->ProcessBlock(&m_translator.Translate(*static_cast<const AudioBlockRecord*>(block)));
}

HRESULT MixerSession::StopSources() { return m_mixer ? m_mixer->StopSources() : E_NOTIMPL; }

HRESULT MixerSession::StopEngine() { return m_mixer ? m_mixer->StopEngine() : E_NOTIMPL; }

}  // namespace mixer
