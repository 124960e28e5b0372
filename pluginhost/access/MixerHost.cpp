// The mixer plug-in's host: the song's audio ports, the core's audio devices, the engine
// switch and the input changes.
#include "pluginhost/CPluginManager.h"
#include "pluginhost/PluginApplication.h"
#include "pluginhost/access/AudioPortTable.h"
#include "pluginhost/access/HostServices.h"
#include "song/CVelmoDoc.h"

namespace pluginhost::access {

namespace {

// A null document and a missing map both reach SummariseAudioPorts as a null map. Only
// E_OUTOFMEMORY turns into E_FAIL here; whatever else it returns is answered as S_OK.
HRESULT Summarise(song::CVelmoDoc* doc, bool input, void* record) {
  if (!record) return E_FAIL;
  const song::CAudioPortMap* map =
      doc ? (input ? doc->AudioInputPorts() : doc->AudioOutputPorts()) : nullptr;
  const HRESULT hr = SummariseAudioPorts(map, *static_cast<MPAUDIOPORTSUMMARY*>(record));
  return hr == E_OUTOFMEMORY ? E_FAIL : S_OK;
}

// E_FAIL means only that `exists` is null. Without a song the lookup still runs, on a null map,
// and its answer is written, so callers must read *exists and not just the result.
HRESULT HasPort(song::CVelmoDoc* doc, bool input, DWORD id, DWORD* exists) {
  if (!exists) return E_FAIL;
  const song::CAudioPortMap* map =
      doc ? (input ? doc->AudioInputPorts() : doc->AudioOutputPorts()) : nullptr;
  *exists = HasUsableAudioPort(map, id);
  return S_OK;
}

} // namespace

// The record arrives untyped and without a size, so the caller must supply room for a whole
// MPAUDIOPORTSUMMARY.
HRESULT CMixerHost::GetInputPorts(void* record16) {
  return Summarise(m_manager.Document(), true, record16);
}

HRESULT CMixerHost::GetOutputPorts(void* record16) {
  return Summarise(m_manager.Document(), false, record16);
}

HRESULT CMixerHost::HasInputPort(DWORD portId, DWORD* exists) {
  return HasPort(m_manager.Document(), true, portId, exists);
}

HRESULT CMixerHost::HasOutputPort(DWORD portId, DWORD* exists) {
  return HasPort(m_manager.Document(), false, portId, exists);
}

HRESULT CMixerHost::GetDeviceCount(DWORD* count) {
  if (!count) return E_FAIL;
  return GetPluginApplication().CoreDeviceCount(count);
}

// Only the null pointer is caught here; index and size go on to the application unchecked.
HRESULT CMixerHost::GetDeviceInfo(DWORD index, void* info, DWORD size) {
  if (!info) return E_FAIL;
  return GetPluginApplication().CoreDeviceInfo(index, info, size);
}

// Exactly 1 switches on: 0, 2 and 0xFFFFFFFF are all passed on as false.
HRESULT CMixerHost::SetSwitch(DWORD value) {
  song::CVelmoDoc* doc = m_manager.Document();
  return doc ? doc->PostEngineNotice(value == 1) : E_FAIL;
}

// The cast makes the index signed, so 0xFFFFFFFF arrives at the song as -1.
HRESULT CMixerHost::OnInputsChanged(DWORD type, DWORD index) {
  song::CVelmoDoc* doc = m_manager.Document();
  return doc ? doc->OnAudioInputsChanged(type, static_cast<std::int32_t>(index)) : E_FAIL;
}

} // namespace pluginhost::access
