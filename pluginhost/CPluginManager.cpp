/*
 * Keeps the list of plug-in entries of a song or track, from connecting them to tearing them down.
 * Opening copies an entry of the application's enumerator, connects the copy and only then lists
 * it; the main frame shows its window and reports the window's end through OnFrameDestroyed.
 * Loading a project depends on order: Serialize reads entries that have no owner or plug-in yet,
 * LoadStates gives them their saved bytes, ReconnectAll connects them and passes those bytes on,
 * and ReopenWindows comes last. Notifications and song time go out through two connection points
 * whose sinks belong to the connected clients.
 */
#include "pluginhost/CPluginManager.h"

#include "platform/archive/CArchive.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/WideText.h"
#include "pluginhost/CatalogInterface.h"
#include "pluginhost/PluginApplication.h"
#include "pluginhost/access/AudioPortTable.h"
#include "pluginhost/access/ManagerInterfaces.h"
#include "song/CVelmoDoc.h"

#include <string>

namespace pluginhost {

IMPLEMENT_SERIAL(CPluginManager, CObject, 1)

namespace {

constexpr DWORD kServerContext = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER;

/// Bytes an archived entry needs at least: its tag, three empty strings and five words.
constexpr std::uint64_t kMinimumEntryBytes = 2 + 3 + 5 * 4;

// Prefix "Synth" and n 2 give "Synth-2". Saving and loading both build names here, so the two stay
// in step.
std::wstring StreamName(std::wstring_view prefix, int n) {
  return std::wstring(prefix) + L"-" + std::to_wstring(n);
}

} // namespace

CPluginManager::CPluginManager()
    : m_interfaces(std::make_unique<access::ManagerInterfaces>(*this)) {}

// Whether connection points work is settled here for good: a later SetDocument does not switch
// them on. The interfaces object is built before the two connection points, which are declared
// after it, so its constructor must not touch them.
CPluginManager::CPluginManager(song::CVelmoDoc* document, DWORD identifier)
    : m_document(document),
      m_identifier(identifier),
      m_connectionsEnabled(document != nullptr),
      m_interfaces(std::make_unique<access::ManagerInterfaces>(*this)) {}

CPluginManager::~CPluginManager() {
  // Set before the entries go, so that code called back during the unloading can ask Closing().
  m_closing = true;
  // Done by hand because members die in reverse order of declaration: the sinks and m_interfaces
  // would be gone before m_plugins, and a plug-in that disconnects then would call into destroyed
  // objects.
  m_plugins.RemoveAllEntries();
}

namespace access {

// These three functions forward to the manager, so an interface that uses them shares the
// manager's identity and its single count.
HRESULT ManagerQueryInterface(CPluginManager& manager, REFIID iid, void** object) {
  return manager.QueryInterface(iid, object);
}
ULONG ManagerAddRef(CPluginManager& manager) { return manager.AddRef(); }
ULONG ManagerRelease(CPluginManager& manager) { return manager.Release(); }

} // namespace access

// ---- IUnknown, IConnectionPointContainer ----------------------------------------------------

HRESULT CPluginManager::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // IUnknown always yields the same base pointer, as COM identity requires; the cast also picks
  // one of the several IUnknown bases.
  if (iid == IID_IUnknown || iid == IID_IConnectionPointContainer)
    *object = static_cast<IConnectionPointContainer*>(this);
  else if (IUnknown* part = m_interfaces->Find(iid))
    *object = part;
  else if (iid == IMPTimeConvert::kIid)
    *object = static_cast<IMPTimeConvert*>(this);
  else
    return E_NOINTERFACE;
  // The reference is counted on the manager whichever interface was handed out.
  AddRef();
  return S_OK;
}

ULONG CPluginManager::AddRef() { return ++m_refs; }

ULONG CPluginManager::Release() { return --m_refs; }

HRESULT CPluginManager::EnumConnectionPoints(IEnumConnectionPoints** enumerator) {
  return ConnectionPointContainerImpl::EnumConnectionPoints(enumerator);
}

HRESULT CPluginManager::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  // The out pointer is already null here, so a refused client holds no stale connection point.
  if (!m_connectionsEnabled) return CONNECT_E_NOCONNECTION;
  return ConnectionPointContainerImpl::FindConnectionPoint(iid, point);
}

// ---- Opening and closing --------------------------------------------------------------------

POSITION CPluginManager::ConnectCopy(const CPluginTable& registered, bool atHead) {
  // The enumerator's entry is only a template. The new entry has this manager as owner and a copy
  // of the template's description, and Connect works on that copy.
  auto* entry = new (std::nothrow) CPluginTable(this);
  if (!entry) return nullptr;
  entry->SetInfo(registered.Info());
  // Connecting comes before listing, so a plug-in that fails to connect never appears in m_plugins
  // and can simply be deleted.
  if (!entry->Connect(kServerContext, MPMODE_PLAY)) {
    delete entry;
    return nullptr;
  }
  return atHead ? m_plugins.AddHead(entry) : m_plugins.AddTail(entry);
}

POSITION CPluginManager::Open(const CPluginTable* registered, bool openWindow, bool atHead) {
  if (!registered) return nullptr;
  // For a single-instance plug-in that is already listed, openWindow and atHead play no part: its
  // window is activated or shown. If that fails the result is null, yet the entry stays listed.
  if (registered->NativeType() & kNativeSingleInstance) {
    if (CPluginTable* held = m_plugins.FindByClsid(registered->Info().clsid))
      return ActivatePlugin(held) ? m_plugins.Find(held) : nullptr;
  }
  POSITION position = ConnectCopy(*registered, atHead);
  if (!position) return nullptr;
  IPluginWindows* frame = GetPluginApplication().MainFrame();
  // Only a window that was asked for and refused undoes the opening. Without a main frame, or with
  // openWindow false, the entry stays connected without a window.
  if (openWindow && frame && !frame->ShowPluginWindow(*this, *m_plugins.GetAt(position))) {
    m_plugins.RemoveEntry(position);
    return nullptr;
  }
  return position;
}

POSITION CPluginManager::OpenPlugin(DWORD listIndex, bool openWindow) {
  CPluginList* registered = GetPluginApplication().Enumerator();
  if (!registered) return nullptr;
  for (POSITION p = registered->GetHeadPosition(); p;) {
    CPluginTable* entry = registered->GetNext(p);
    // The first entry with the index decides; if opening it fails, the search does not go on.
    if (entry->ListIndex() == listIndex) return Open(entry, openWindow, false);
  }
  return nullptr;
}

POSITION CPluginManager::OpenPluginByClsid(std::string_view clsid, bool openWindow, bool atHead) {
  CPluginList* registered = GetPluginApplication().Enumerator();
  if (!registered) return nullptr;
  // An unknown class gives a null entry, which Open turns into a null position.
  return Open(registered->FindByClsid(clsid), openWindow, atHead);
}

bool CPluginManager::ClosePlugin(CPluginTable* entry) {
  POSITION position = m_plugins.Find(entry);
  if (!position) return false;
  if (entry->Window()) {
    // Read before the window is destroyed, because the frame's callback may delete a window-bound
    // entry and reading it afterwards would touch freed memory.
    const bool bound = entry->IsWindowBound();
    if (IPluginWindows* frame = GetPluginApplication().MainFrame())
      frame->DestroyPluginWindow(*entry);
    if (bound) return true;  // the frame's destruction removes and deletes it
    // The earlier position may be stale once the frame has run its callbacks, so the entry is
    // looked up again by address; if it is gone, the closing is already done.
    position = m_plugins.Find(entry);
    if (!position) return true;
  }
  m_plugins.RemoveEntry(position);
  return true;
}

bool CPluginManager::ActivatePlugin(CPluginTable* entry) {
  // The pointer is looked up before it is dereferenced, so an entry that has left the list is
  // refused, not used.
  if (!m_plugins.Find(entry)) return false;
  IPluginWindows* frame = GetPluginApplication().MainFrame();
  if (!frame) return false;
  if (entry->Window()) {
    frame->ActivatePluginWindow(*entry);
    return true;
  }
  return frame->ShowPluginWindow(*this, *entry);
}

bool CPluginManager::HidePluginWindow(CPluginTable* entry) {
  // A window-bound entry is refused because OnFrameDestroyed would remove it together with its
  // window, and hiding must keep the entry connected.
  if (!m_plugins.Find(entry) || !entry->Window() || entry->IsWindowBound()) return false;
  IPluginWindows* frame = GetPluginApplication().MainFrame();
  return frame && frame->DestroyPluginWindow(*entry);
}

void CPluginManager::OnFrameDestroyed(CPluginTable* entry) {
  POSITION position = m_plugins.Find(entry);
  if (!position) return;
  // Cleared for both kinds of entry; one that is not window-bound stays listed and can be shown
  // again.
  entry->SetWindow(0);
  if (!entry->IsWindowBound()) return;
  DWORD index = 0;
  // Counted while the entry is still linked, since its place cannot be found after removal. The
  // third entry of the list gives index 2.
  for (POSITION p = m_plugins.GetHeadPosition(); p != position; m_plugins.GetNext(p)) ++index;
  // This deletes the entry, so from here on only the index may be used. Receivers of the broadcast
  // see a list that no longer contains it.
  m_plugins.RemoveEntry(position);
  if (!m_document) return;
  tagMPMSG message = InitMPMsg();
  message.guidType = MPMSG_PLUGIN_EVENT;
  message.dwFlags = 4;
  // A list position is a pointer here; its place in the list (from 0) names it in 32 bits.
  message.dwValue = index;
  m_document->BroadcastMessage(message);
}

// ---- Project --------------------------------------------------------------------------------

HRESULT CPluginManager::SaveEntryState(CPluginTable& entry, IStorage* storage,
                                       const std::wstring& name) {
  com::ComPtr<IStream> stream;
  // STGM_CREATE replaces a stream of the same name from an earlier save. An entry whose plug-in
  // keeps no state still gets its stream, left empty.
  HRESULT hr = storage->CreateStream(
      name.c_str(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, stream.Put());
  if (FAILED(hr)) return hr;
  return entry.SaveState(stream.Get());
}

bool CPluginManager::LoadEntryState(CPluginTable& entry, IStorage* storage,
                                    const std::wstring& name) {
  com::ComPtr<IStream> stream;
  if (FAILED(storage->OpenStream(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                 stream.Put())))
    return false;
  return SUCCEEDED(entry.LoadState(stream.Get()));
}

int CPluginManager::SaveStates(IStorage* storage, std::wstring_view prefix) {
  if (!storage) return 0;
  int n = 0;
  // The number advances even when an entry fails to save, so stream n always belongs to the n-th
  // entry of the list.
  for (POSITION p = m_plugins.GetHeadPosition(); p; ++n)
    SaveEntryState(*m_plugins.GetNext(p), storage, StreamName(prefix, n));
  return 0;
}

int CPluginManager::LoadStates(IStorage* storage, std::wstring_view prefix) {
  if (!storage) return 0;
  int n = 0;
  // Streams are matched by place alone, so the list must have the order it had when saved. This
  // has to run before ReconnectAll, which may drop entries and shift the places of those behind
  // them.
  for (POSITION p = m_plugins.GetHeadPosition(); p; ++n)
    LoadEntryState(*m_plugins.GetNext(p), storage, StreamName(prefix, n));
  return 0;
}

int CPluginManager::ReconnectAll() {
  CPluginList* registered = GetPluginApplication().Enumerator();
  for (POSITION p = m_plugins.GetHeadPosition(); p;) {
    // Kept because GetNext moves p on, while RemoveEntry needs the current node; p already points
    // past the removed one.
    POSITION current = p;
    CPluginTable* entry = m_plugins.GetNext(p);
    // Entries read from an archive are default-constructed and have no owner until this call.
    entry->SetOwner(this);
    if (!entry->Connect(kServerContext, MPMODE_PLAY)) {
      m_plugins.RemoveEntry(current);
      continue;
    }
    entry->RestoreState();
    // The stored index comes from the enumerator as it was when the project was saved, so it is
    // taken anew from the entry with the same class. If the class is not found, the stored index
    // stays.
    if (const CPluginTable* known = registered ? registered->FindByClsid(entry->Info().clsid)
                                               : nullptr)
      entry->SetListIndex(known->ListIndex());
  }
  return 1;
}

int CPluginManager::ReopenWindows() {
  IPluginWindows* frame = GetPluginApplication().MainFrame();
  for (POSITION p = m_plugins.GetHeadPosition(); p;) {
    POSITION current = p;
    CPluginTable* entry = m_plugins.GetNext(p);
    if (!entry->HadStoredWindow()) continue;
    // Cleared before the attempt, so a second call does not try the same window again.
    entry->ClearStoredWindow();
    if (frame && frame->ShowPluginWindow(*this, *entry)) {
      frame->SetPlacement(*entry, entry->Placement());
    } else if (entry->IsWindowBound()) {
      // A window-bound entry cannot go on without its window; other entries stay connected and
      // hidden.
      m_plugins.RemoveEntry(current);
    }
  }
  return 1;
}

HRESULT CPluginManager::AttachAudioPlugins() {
  const CPluginTable* held = m_plugins.FindByType(~DWORD{0}, kNativeAudioPlugin);
  // A listed entry without a connected plug-in does not count. The new one then goes to the head,
  // in front of it.
  if (held && held->Plugin()) return S_OK;
  CPluginList* registered = GetPluginApplication().Enumerator();
  const CPluginTable* source =
      registered ? registered->FindByType(~DWORD{0}, kNativeAudioPlugin) : nullptr;
  return source && ConnectCopy(*source, true) ? S_OK : E_FAIL;
}

HRESULT CPluginManager::LoadNativePlugins() {
  // Here being listed is enough, connected or not, unlike in AttachAudioPlugins.
  if (m_plugins.FindByType(~DWORD{0}, kNativeLoadAtAttach)) return S_OK;
  CPluginList* registered = GetPluginApplication().Enumerator();
  const CPluginTable* source =
      registered ? registered->FindByType(~DWORD{0}, kNativeLoadAtAttach) : nullptr;
  return source && ConnectCopy(*source, false) ? S_OK : E_FAIL;
}

IAudioMixerProcess* CPluginManager::GetMixer() const {
  const CPluginTable* mixer = m_plugins.FindByType(~DWORD{0}, kNativeAudioMixer);
  return mixer ? mixer->Mixer() : nullptr;
}

HRESULT CPluginManager::GetPortTable(MPAUDIOPORTS* ports) {
  return access::BuildAudioPortTable(m_document, ports);
}

HRESULT CPluginManager::SaveToStorage(IStorage* storage, bool save) {
  if (!save) return S_OK;
  const HRESULT hr = m_parameters.Save(storage);
  // A failure in the parameters ends the save before the mixer stream is touched.
  if (FAILED(hr)) return hr;
  // A song whose mixer was never opened has no mixer state to keep.
  return m_plugins.FindByClsid(kMixerPluginClsid) ? SaveMixerState(storage) : S_OK;
}

HRESULT CPluginManager::LoadFromStorage(IStorage* storage) {
  const HRESULT hr = m_parameters.Load(storage);
  if (FAILED(hr)) return hr;
  // The mixer must already be listed at this point; otherwise its stream is left unread and the
  // call still succeeds.
  return m_plugins.FindByClsid(kMixerPluginClsid) ? LoadMixerState(storage) : S_OK;
}

HRESULT CPluginManager::SaveMixerState(IStorage* storage) {
  CPluginTable* mixer = m_plugins.FindByClsid(kMixerPluginClsid);
  if (!mixer || !storage) return E_FAIL;
  return SaveEntryState(*mixer, storage, kMixerStateStream);
}

HRESULT CPluginManager::LoadMixerState(IStorage* storage) {
  CPluginTable* mixer = m_plugins.FindByClsid(kMixerPluginClsid);
  if (!mixer || !storage) return E_FAIL;
  // If the stream cannot be opened, the entry keeps its earlier saved state and the plug-in is not
  // called.
  if (!LoadEntryState(*mixer, storage, kMixerStateStream)) return E_FAIL;
  mixer->RestoreState();
  return S_OK;
}

void CPluginManager::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<std::uint64_t>(m_plugins.GetCount()));
    for (POSITION p = m_plugins.GetHeadPosition(); p;) ar.WriteObject(m_plugins.GetNext(p));
    return;
  }
  // A hostile archive must not make two owners of one entry, nor smuggle in other classes.
  ar.AllowObjectReferences(false);
  const DWORD count = ar.ReadCount();
  // Checked before anything is allocated: an entry takes at least 25 bytes, so a count of 1000
  // needs 25000 bytes left in the archive. The product is formed in 64 bits, where even the
  // largest 32-bit count cannot overflow.
  ar.EnsureAvailable(std::uint64_t{count} * kMinimumEntryBytes, "plug-in entries");
  // Entries gather in a local list, so an exception halfway leaves m_plugins as it was.
  CPluginList read;
  for (DWORD i = 0; i < count; ++i) {
    bool created = false;
    CObject* object = ar.ReadObject(RUNTIME_CLASS(CPluginTable), &created);
    // An object that was not created by this very read is a reference to an earlier one and would
    // end up in the list twice.
    if (!object || !created)
      throw CArchiveException(CArchiveException::badClass, "expected a plug-in entry",
                              ar.Position());
    if (!read.AddTail(static_cast<CPluginTable*>(object))) throw std::bad_alloc();
  }
  m_plugins.TakeAll(read);
}

// ---- Delivery -------------------------------------------------------------------------------

void CPluginManager::FireNotify(tagMPMSG* message) {
  m_notifySinks.Broadcast([message](IMPNotificationSink* sink) { sink->MPNotify(message); });
}

void CPluginManager::FireTime(LONG position) {
  const LONGLONG time = position;
  m_timeSinks.Broadcast([time](IMPTimeSink* sink) { sink->MPOnTime(time); });
}

void CPluginManager::SendToCatalog(std::string_view text) {
  // Each quote is removed on its own, without needing a partner. A text of one single quote is
  // empty after the first step, which is why the second tests for empty again.
  if (!text.empty() && text.front() == '"') text.remove_prefix(1);
  if (!text.empty() && text.back() == '"') text.remove_suffix(1);
  CPluginTable* catalog = m_plugins.FindByClsid(kCatalogPluginClsid);
  // The entry may be listed without a connected plug-in.
  if (!catalog || !catalog->Plugin()) return;
  com::ComPtr<ICatalogCommandLine> commandLine;
  if (FAILED(catalog->Info().plugin.As(commandLine)) || !commandLine) return;
  // Held in a local so the pointer stays valid for the whole call.
  const std::wstring wide = com::FromUtf8(text);
  commandLine->PassCommandLine(wide.c_str());
}

// ---- For the entries ------------------------------------------------------------------------

void CPluginManager::ReadWindowPlacement(const CPluginTable& entry,
                                         WindowPlacement& placement) const {
  if (IPluginWindows* frame = GetPluginApplication().MainFrame())
    frame->GetPlacement(entry, placement);
}

com::ComPtr<IUnknown> CPluginManager::CreateProxyClient(IUnknown* capability) {
  if (!m_document) return {};
  // Attach takes over the reference that the service returns and adds none of its own.
  return com::ComPtr<IUnknown>::Attach(
      m_document->Services().CreateProxyClient(GetUnknown(), capability));
}

void CPluginManager::ReleaseProxyClient(IUnknown* proxy) {
  // Entries call this from their destructor, so the document has to outlive the removal of the
  // entries.
  if (m_document && proxy) m_document->Services().ReleaseProxyClient(proxy);
}

} // namespace pluginhost
