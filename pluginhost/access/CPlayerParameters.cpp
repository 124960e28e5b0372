#include "pluginhost/access/CPlayerParameters.h"

#include "pluginhost/CPluginManager.h"
#include "pluginhost/access/ManagerInterfaces.h"
#include "pluginhost/access/ParameterTable.h"
#include "player/TaskMemory.h"
#include "song/CVelmoDoc.h"

namespace pluginhost::access {

namespace {

constexpr const wchar_t* kApplicationTitle = L"Tunelark";
/// The title of a song that was never saved.
constexpr const wchar_t* kUntitled = L"Untitled";

const ParameterEntry* FindParameter(REFGUID id) {
  for (const ParameterEntry& entry : ParameterTable())
    if (entry.id == id) return &entry;
  return nullptr;
}

/// The checks every direction shares: known, usable this way, the exact size, a value.
HRESULT Check(const ParameterDirection& direction, DWORD size, const void* value) {
  if (!direction.handler) return E_INVALIDARG;
  if (direction.size == kAnySize) return S_OK;
  if (size != static_cast<DWORD>(direction.size)) return direction.sizeError;
  return value ? S_OK : E_INVALIDARG;
}

} // namespace

HRESULT CPlayerParameters::MPGetHostInfo(LPOLESTR* name, DWORD* version) {
  if (!name || !version) return E_INVALIDARG;
  *name = player::TaskStrDup(kApplicationTitle);
  if (!*name) return E_OUTOFMEMORY;
  *version = MP_CONTRACT_VERSION;
  return S_OK;
}

HRESULT CPlayerParameters::MPGetSongName(LPOLESTR* title, LPOLESTR* path) {
  if (!title || !path) return E_INVALIDARG;
  *title = *path = nullptr;
  song::CVelmoDoc* doc = m_manager.Document();
  if (!doc) return E_FAIL;
  const std::wstring& file = doc->FileState().pathName;
  const std::size_t slash = file.find_last_of(L"/\\");
  const std::wstring name = slash == std::wstring::npos ? file : file.substr(slash + 1);
  *title = player::TaskStrDup(name.empty() ? kUntitled : name);
  if (!*title) return E_OUTOFMEMORY;
  *path = player::TaskStrDup(file);
  if (!*path) {
    player::TaskFree(*title);
    *title = nullptr;
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT CPlayerParameters::MPGetParameter(REFGUID param, LONGLONG time, LONGLONG* changeTime,
                                          DWORD size, void* value) {
  const ParameterEntry* entry = FindParameter(param);
  if (!entry) return E_INVALIDARG;
  if (const HRESULT hr = Check(entry->get, size, value); FAILED(hr)) return hr;
  song::CVelmoDoc* doc = m_manager.Document();
  if (!doc && !entry->get.songless) return E_FAIL;
  ParameterCall call{m_manager, m_kept, doc, time, changeTime, value, size};
  return entry->get.handler(call);
}

HRESULT CPlayerParameters::MPSetParameter(REFGUID param, LONGLONG time, DWORD size,
                                          const void* value) {
  const ParameterEntry* entry = FindParameter(param);
  if (!entry) return E_INVALIDARG;
  if (const HRESULT hr = Check(entry->set, size, value); FAILED(hr)) return hr;
  song::CVelmoDoc* doc = m_manager.Document();
  if (!doc && !entry->set.songless) return S_OK;
  // A client that reads the song changes nothing meanwhile: the song's setters may take its
  // lock exclusive, which would wait for the caller's own shared hold.
  if (m_manager.Interfaces().SongData().HoldsOnlyShared()) return E_FAIL;
  // Setters read the value only; the call record is shared with the getters.
  ParameterCall call{m_manager, m_kept, doc, time, nullptr, const_cast<void*>(value), size};
  return entry->set.handler(call);
}

} // namespace pluginhost::access
