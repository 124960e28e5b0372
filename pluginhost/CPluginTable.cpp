/*
 * Holds one plug-in of a manager's list: its description, its connected interfaces, its window
 * data and a memory copy of its state. The description travels through the archive, while the
 * state goes through separate streams: SaveState asks the plug-in and writes out, LoadState only
 * fills the memory copy, and RestoreState hands that copy to the plug-in once it is connected. The
 * nested output port lends the entry an asynchronous output interface that shares the entry's
 * count.
 */
#include "pluginhost/CPluginTable.h"

#include "platform/archive/CArchive.h"
#include "platform/storage/MemoryStream.h"
#include "pluginhost/CPluginManager.h"

#include <utility>
#include <vector>

namespace pluginhost {

IMPLEMENT_SERIAL(CPluginTable, CObject, VERSIONABLE_SCHEMA | 1)

CPluginTable::CPluginTable() = default;

CPluginTable::CPluginTable(CPluginManager* owner) : m_owner(owner) {}

// Pointers obtained beside the plug-in are dropped first, then the plug-in is told to disconnect,
// and its own reference goes last.
CPluginTable::~CPluginTable() {
  m_info.processing = nullptr;
  m_info.mixer = nullptr;
  if (m_info.proxyClient) {
    // Moved out so the entry no longer shows a proxy while the owner hands it back; the local
    // keeps it alive until that call returns.
    com::ComPtr<IUnknown> proxy = std::move(m_info.proxyClient);
    if (m_owner) m_owner->ReleaseProxyClient(proxy.Get());
  }
  m_info.renderer = nullptr;
  if (m_info.plugin) {
    m_info.plugin->MPDisconnect();
    m_info.plugin = nullptr;
  }
  m_info.savedState = nullptr;
}

// Replaces everything, interface pointers included, without disconnecting a plug-in held before,
// so it belongs on an entry that is not yet connected.
void CPluginTable::SetInfo(const PluginTableInfo& info) { m_info = info; }

// ---- Archive form ---------------------------------------------------------------------------

namespace {

// Eleven fields written one by one; LoadPlacement must read them in the same order.
void StorePlacement(CArchive& ar, const WindowPlacement& p) {
  ar << p.length << p.flags << p.showCommand << p.minX << p.minY << p.maxX << p.maxY << p.left
     << p.top << p.right << p.bottom;
}

WindowPlacement LoadPlacement(CArchive& ar) {
  WindowPlacement p;
  ar >> p.length >> p.flags >> p.showCommand >> p.minX >> p.minY >> p.maxX >> p.maxY >> p.left >>
      p.top >> p.right >> p.bottom;
  return p;
}

} // namespace

void CPluginTable::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_info.clsid << m_info.displayName << m_info.folder;
    ar << m_info.type << m_info.nativeType << m_info.listIndex << m_info.reserved;
    // A window handle means nothing after a reload: the stored word is only the flag.
    const bool hadWindow = m_info.window != 0 || m_windowStored;
    ar << static_cast<DWORD>(hadWindow ? 1 : 0);
    if (hadWindow) {
      WindowPlacement placement = m_info.placement;
      // A live window supplies its current placement. An entry whose stored window was never
      // reopened writes its old placement again, so saving early does not lose it.
      if (m_info.window && m_owner) m_owner->ReadWindowPlacement(*this, placement);
      StorePlacement(ar, placement);
    }
    return;
  }
  // Every field is read before any is changed, so a short archive leaves the entry alone.
  PluginTableInfo read;
  ar >> read.clsid >> read.displayName >> read.folder;
  ar >> read.type >> read.nativeType >> read.listIndex >> read.reserved;
  DWORD windowFlag = 0;
  ar >> windowFlag;
  if (windowFlag != 0) read.placement = LoadPlacement(ar);
  m_info.clsid = std::move(read.clsid);
  m_info.displayName = std::move(read.displayName);
  m_info.folder = std::move(read.folder);
  m_info.type = read.type;
  m_info.nativeType = read.nativeType;
  m_info.listIndex = read.listIndex;
  m_info.reserved = read.reserved;
  // The archive carries a flag, not a handle, so the entry has no window until the frame shows
  // one.
  m_info.window = 0;
  m_windowStored = windowFlag != 0;
  if (m_windowStored) m_info.placement = read.placement;
}

// ---- Plug-in state --------------------------------------------------------------------------

HRESULT CPluginTable::SaveState(IStream* stream) {
  if (!stream) return E_POINTER;
  com::ComPtr<IPersistStream> persist;
  // A plug-in that is missing or cannot persist itself is no error; nothing is written.
  if (!m_info.plugin || FAILED(m_info.plugin.As(persist)) || !persist) return S_OK;
  if (!m_info.savedState) {
    const HRESULT hr = storage::CreateMemoryStream(m_info.savedState.Put());
    if (FAILED(hr)) return hr;
  }
  IStream* memory = m_info.savedState.Get();
  ULONGLONG maxSize = 0;
  HRESULT hr = persist->GetSizeMax(&maxSize);
  if (FAILED(hr)) return hr;
  // Emptying first makes the slack after what the plug-in writes zeros, not an older state.
  if (FAILED(hr = memory->SetSize(0)) || FAILED(hr = memory->SetSize(maxSize)) ||
      FAILED(hr = memory->Seek(0, STREAM_SEEK_SET, nullptr)) ||
      FAILED(hr = persist->Save(memory, TRUE)))
    return hr;
  std::vector<std::uint8_t> bytes;
  // The full announced size is read back: with a maximum of 100 bytes and 60 written by the
  // plug-in, 100 bytes are stored, the last 40 of them zero.
  if (FAILED(storage::ReadWholeStream(memory, bytes)) || bytes.empty()) return E_FAIL;
  // IStream::Write takes a 32-bit length.
  if (bytes.size() > 0xFFFFFFFFu) return E_FAIL;
  return stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
}

HRESULT CPluginTable::LoadState(IStream* stream) {
  if (!stream) return E_POINTER;
  STATSTG stat{};
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME))) return E_FAIL;
  std::vector<std::uint8_t> bytes;
  if (FAILED(storage::ReadWholeStream(stream, bytes))) return E_FAIL;
  // Built aside, so the earlier state is replaced only once the new copy exists.
  com::ComPtr<IStream> memory;
  if (FAILED(storage::CreateMemoryStream(bytes, memory.Put()))) return S_OK;
  m_info.savedState = std::move(memory);
  return S_OK;
}

HRESULT CPluginTable::RestoreState() {
  com::ComPtr<IPersistStream> persist;
  // S_FALSE means there was nothing to hand over, which still passes a SUCCEEDED test.
  if (!m_info.plugin || !m_info.savedState || FAILED(m_info.plugin.As(persist)) || !persist)
    return S_FALSE;
  // Saving or an earlier load leaves the position elsewhere, so the stream is rewound first.
  m_info.savedState->Seek(0, STREAM_SEEK_SET, nullptr);
  return persist->Load(m_info.savedState.Get());
}

// ---- IMPAsyncOutput -------------------------------------------------------------------------

HRESULT CPluginTable::OutputPort::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid != IID_IUnknown && iid != IMPAsyncOutput::kIid) return E_NOINTERFACE;
  *object = static_cast<IMPAsyncOutput*>(this);
  AddRef();
  return S_OK;
}

ULONG CPluginTable::OutputPort::AddRef() { return ++m_entry.m_refs; }

// Only counts down; reaching zero deletes nothing, since the plug-in list decides how long the
// entry lives.
ULONG CPluginTable::OutputPort::Release() { return --m_entry.m_refs; }

HRESULT CPluginTable::OutputPort::MPOutput(tagMPEVENT* event, _MPASYNC_MODE mode) {
  return m_entry.Output(event, mode);
}

} // namespace pluginhost
