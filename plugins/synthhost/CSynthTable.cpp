/*
 * Puts three kinds of instrument behind one set of calls: each call switches on the kind in m_info
 * and passes this object to the hosting functions for that kind. The kind must be set before
 * Connect and stay the same while loaded, because the destructor picks the unloader by it. An
 * entry read from an archive goes through Serialize, Attach, Connect and LoadState in that order.
 * The render lock keeps format changes and VST chunk calls apart from the audio calls, for which
 * CSynthList takes it. An entry that did not load keeps its record and state bytes, so saving
 * again loses neither.
 */
#include "plugins/synthhost/CSynthTable.h"

#include "platform/archive/CArchive.h"
#include "platform/storage/MemoryStream.h"
#include "platform/sys/CodePage.h"
#include "player/TaskMemory.h"
#include "plugins/synthhost/CMyDoc.h"
#include "plugins/synthhost/ComInstrumentHosting.h"
#include "plugins/synthhost/VstHosting.h"

#include <cstring>
#include <utility>

namespace synthhost {

IMPLEMENT_SERIAL(CSynthTable, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

/// The bank (not a single program) is what a song keeps of an instrument.
constexpr std::int32_t kBankChunk = 0;

HRESULT WriteAll(IStream* stream, const void* data, std::size_t size) {
  ULONG written = 0;
  const HRESULT hr = stream->Write(data, static_cast<ULONG>(size), &written);
  if (FAILED(hr)) return hr;
  // A short write that reports success still counts as failure: 100 of 300 bytes written gives
  // STG_E_MEDIUMFULL.
  return written == size ? S_OK : STG_E_MEDIUMFULL;
}

} // namespace

DWORD WindowFlags(const void* window) {
  if (!window) return 0;
  DWORD flags = 0;
  // Copies four bytes from offset 24, so the window must be at least 28 bytes long; memcpy avoids
  // any demand on its alignment.
  std::memcpy(&flags, static_cast<const BYTE*>(window) + 24, sizeof(flags));
  return flags;
}

// The state of an entry fresh from the archive: it needs Attach before Connect.
CSynthTable::CSynthTable() : m_timeInfo(nullptr) {}

CSynthTable::CSynthTable(CMyDoc* owner, DWORD sampleRate, DWORD blockSize, vst2::VstTimeInfo* timeInfo)
    : m_owner(owner), m_sampleRate(sampleRate), m_blockSize(blockSize), m_timeInfo(timeInfo) {}

CSynthTable::~CSynthTable() {
  // The editor was opened on this entry and its instrument, so it goes before the instrument is
  // unloaded.
  CloseEditor();
  // Also runs for entries whose Connect failed or was never called, so the unload functions must
  // cope with nothing being loaded.
  switch (m_info.kind) {
    case SYNTH_VRIMI: UnloadVrimi(*this); break;
    case SYNTH_VSTI: UnloadVstInstrument(*this); break;
    case SYNTH_DXI: UnloadDxi(*this); break;
    default: break;
  }
}

void CSynthTable::Attach(CMyDoc* owner, DWORD sampleRate, DWORD blockSize, vst2::VstTimeInfo* timeInfo) {
  m_owner = owner;
  m_sampleRate = sampleRate;
  m_blockSize = blockSize;
  m_timeInfo = timeInfo;
}

bool CSynthTable::Connect(DWORD classContext, _MPINITIALISE_MODE mode, bool registerPort) {
  switch (m_info.kind) {
    // This kind does not receive registerPort; the VST branch in turn ignores the class context
    // and the mode.
    case SYNTH_VRIMI: return ConnectVrimi(*this, classContext, mode);
    case SYNTH_VSTI: return LoadVstInstrument(*this, registerPort);
    case SYNTH_DXI: return ConnectDxi(*this, classContext, registerPort);
    default: return false;
  }
}

bool CSynthTable::IsLoaded() const {
  switch (m_info.kind) {
    case SYNTH_VRIMI: return m_vrimi.instrument != nullptr;
    case SYNTH_VSTI: return m_vst.effect != nullptr;
    case SYNTH_DXI: return m_dxi.synth != nullptr;
    default: return false;
  }
}

HRESULT CSynthTable::DeliverEvents(IMPEventList* list, const void* window) {
  // Only windows flagged as an audio block are passed on. A null window has flags 0 and, like an
  // unloaded instrument, counts as success with nothing done.
  if (!list || !(WindowFlags(window) & kWindowAudioBlock) || !IsLoaded()) return S_OK;
  switch (m_info.kind) {
    case SYNTH_VRIMI: return DeliverVrimiEvents(*this, list, const_cast<void*>(window));
    case SYNTH_VSTI: return DeliverVstEvents(*this, list, window);
    case SYNTH_DXI: return DeliverDxiEvents(*this, list, window);
    default: return S_OK;
  }
}

// The caller must hold the render lock. runningIndex is shared by all entries of a block, so each
// instrument starts where the one before it stopped; the VRIMI kind does not receive it.
HRESULT CSynthTable::Render(const AudioBlockRecord& block, std::uint32_t& runningIndex) {
  if (!IsLoaded()) return S_OK;
  switch (m_info.kind) {
    case SYNTH_VRIMI: RenderVrimi(*this, block); return S_OK;
    case SYNTH_VSTI: RenderVstInstrument(*this, block, runningIndex); return S_OK;
    case SYNTH_DXI: return RenderDxi(*this, block, runningIndex);
    default: return S_OK;
  }
}

// Must agree with how far Render moves the index, since RenderAll uses it for skipped entries. A
// VST with four outputs counts 4, a loaded DXI 2, a VRIMI 0.
std::uint32_t CSynthTable::BuffersTaken() const {
  switch (m_info.kind) {
    case SYNTH_VSTI: return static_cast<std::uint32_t>(m_vst.outputs.size());
    case SYNTH_DXI: return IsLoaded() ? 2 : 0;
    default: return 0;
  }
}

HRESULT CSynthTable::SetFormat(DWORD sampleRate, DWORD blockSize) {
  // Waits for a running render to end; the audio side only tries this lock and skips the entry
  // meanwhile.
  std::lock_guard<std::mutex> hold(m_renderLock);
  // Stored before the loaded check, so an unloaded entry also carries the current format.
  m_sampleRate = sampleRate;
  m_blockSize = blockSize;
  if (!IsLoaded()) return S_OK;
  switch (m_info.kind) {
    case SYNTH_VRIMI: return SetVrimiFormat(*this);
    case SYNTH_VSTI: return SetVstFormat(*this);
    case SYNTH_DXI: return SetDxiFormat(*this);
    default: return S_OK;
  }
}

HRESULT CSynthTable::SaveState(IStream* stream) {
  if (!stream) return E_POINTER;
  // Writes back the bytes LoadState kept, so a song saved where the instrument is missing does not
  // lose its settings.
  if (!IsLoaded()) return m_keptState.empty() ? S_OK : WriteAll(stream, m_keptState.data(), m_keptState.size());
  if (m_info.kind == SYNTH_VRIMI) return PersistVrimi(stream, true);
  // Other kinds, and VST modules without chunk support, leave their stream empty and still report
  // success.
  if (m_info.kind != SYNTH_VSTI || !(m_vst.effect->flags & vst2::effflag::kProgramChunks)) return S_OK;
  std::lock_guard<std::mutex> hold(m_renderLock);
  void* chunk = nullptr;
  // The plug-in returns a pointer to memory of its own, so the lock stays held until WriteAll has
  // copied it.
  const intptr_t size = m_vst.effect->dispatcher(m_vst.effect, vst2::effGetChunk, kBankChunk, 0, &chunk, 0.0f);
  if (size <= 0 || !chunk) return S_OK;
  return WriteAll(stream, chunk, static_cast<std::size_t>(size));
}

HRESULT CSynthTable::LoadState(IStream* stream) {
  if (!stream) return E_POINTER;
  if (m_info.kind == SYNTH_VRIMI && IsLoaded()) return PersistVrimi(stream, false);
  std::vector<BYTE> bytes;
  if (HRESULT hr = storage::ReadWholeStream(stream, bytes); FAILED(hr)) return hr;
  if (!IsLoaded()) {
    // Kept untouched for the next SaveState, since there is no instrument to give it to.
    m_keptState = std::move(bytes);
    return S_OK;
  }
  // An empty stream means no state was saved; the instrument then keeps the settings it started
  // with.
  if (m_info.kind != SYNTH_VSTI || bytes.empty() || !(m_vst.effect->flags & vst2::effflag::kProgramChunks))
    return S_OK;
  std::lock_guard<std::mutex> hold(m_renderLock);
  m_vst.effect->dispatcher(m_vst.effect, vst2::effSetChunk, kBankChunk, static_cast<intptr_t>(bytes.size()),
                           bytes.data(), 0.0f);
  return S_OK;
}

HRESULT CSynthTable::PersistVrimi(IStream* stream, bool save) {
  com::ComPtr<IPersistStream> persist;
  // An instrument without IPersistStream has no state to carry, which counts as success.
  if (FAILED(m_vrimi.instrument.As(persist)) || !persist) return S_OK;
  stream->Seek(0, STREAM_SEEK_SET, nullptr);
  return save ? persist->Save(stream, TRUE) : persist->Load(stream);
}

HRESULT CSynthTable::RegisterPort() {
  IMPPorts* ports = m_owner ? m_owner->PlayerPorts() : nullptr;
  if (!ports) return E_FAIL;
  LPOLESTR name = player::TaskStrDup(sys::WideFromLegacy(m_info.name));
  const HRESULT hr = ports->MPGetPortInfo(&m_info.portId, &m_info.portGuid, &name);
  // The name went in by address, so the call may have put another string in its place; whatever
  // the pointer holds now is freed, after a failure too.
  player::TaskFree(name);
  return hr;
}

HRESULT CSynthTable::UnregisterPort() {
  IMPPorts* ports = m_owner ? m_owner->PlayerPorts() : nullptr;
  if (!ports || m_info.portId == 0) return E_FAIL;
  const HRESULT hr = ports->MPRemovePort(m_info.portId);
  // The id is cleared only when the removal succeeded, so after a failure the port is still known
  // and can be removed later.
  if (SUCCEEDED(hr)) {
    m_info.portId = 0;
    m_info.portGuid = GUID{};
  }
  return hr;
}

intptr_t CSynthTable::OnAutomate(std::int32_t index, float value) {
  IMPAsyncOutput* output = m_owner ? m_owner->PlayerOutput() : nullptr;
  if (!output || index < 0) return 0;
  {
    // The lock covers only the cache and is released before MPOutput, so the player is not called
    // while it is held.
    std::lock_guard<std::mutex> hold(m_vst.parameterLock);
    if (static_cast<std::size_t>(index) >= m_vst.parameterCache.size()) return 0;
    // A repeated value sends nothing: 0.5 reported twice in a row yields one event.
    if (m_vst.parameterCache[static_cast<std::size_t>(index)] == value) return 0;
    m_vst.parameterCache[static_cast<std::size_t>(index)] = value;
  }
  VstParamRecord record = MakeVstParamRecord(index, value);
  tagMPEVENT event{};
  event.eStatus = MPMETA;
  event.dwPortID = m_info.portId;
  event.eTimeFormat = MPTIME_MUSIC;
  event.dwSize = sizeof(record);
  // Points at a record on the stack, valid only until this method returns.
  event.pData = reinterpret_cast<BYTE*>(&record);
  output->MPOutput(&event, MPRECORD);
  return 0;
}

BOOL CSynthTable::OpenEditor(IUnknown* pageSite, bool show) {
  // One editor per entry: a second request activates the existing window, even when show is false.
  if (m_editor) {
    m_editor->Activate();
    return TRUE;
  }
  if (!IsLoaded()) return FALSE;
  IEditorWindowFactory* factory = GetEditorWindowFactory();
  if (!factory) return FALSE;
  m_editor = factory->OpenEditor(*this, pageSite, show);
  return m_editor ? TRUE : FALSE;
}

void CSynthTable::CloseEditor() {
  // The member is cleared before Destroy runs, so a nested call to CloseEditor finds null and does
  // nothing.
  if (IEditorWindow* editor = std::exchange(m_editor, nullptr)) editor->Destroy();
}

void CSynthTable::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // A loaded entry stores whether its editor is open and where; an entry that did not load
    // keeps what it was read with.
    if (IsLoaded()) {
      // Saving also updates the entry's own record, so the editor facts in memory then match what
      // was stored.
      m_info.editorWord = m_editor ? 1 : 0;
      m_info.placement = m_editor ? m_editor->Placement() : EditorPlacement{};
    }
    // The fields carry no names or tags, so the reading half below must keep exactly this order.
    // Class id, folder and catalogue index are not stored; loading takes them from the catalogue
    // entry that matches.
    ar << m_info.kind;
    ar << m_info.name;
    ar << m_info.editorWord;
    ar << m_info.dllPath;
    ar << m_info.portId;
    ar << com::GuidToString(m_info.portGuid);
    ar.Write(m_info.placement.data(), m_info.placement.size());
    return;
  }
  std::string guid;
  ar >> m_info.kind;
  ar >> m_info.name;
  ar >> m_info.editorWord;
  ar >> m_info.dllPath;
  ar >> m_info.portId;
  ar >> guid;
  // Text that is not a valid GUID becomes a zero GUID and does not fail the load.
  m_info.portGuid = com::ParseGuid(guid).value_or(GUID{});
  // Read as raw bytes without a length, so the size of the placement is part of the saved form.
  ar.Read(m_info.placement.data(), m_info.placement.size());
}

} // namespace synthhost
