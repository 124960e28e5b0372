/*
 * Keeps a list of registered plug-in items, read from the registry, and a list of connected ones
 * created from them. Connecting copies a registered item's description, creates the plug-in and
 * loads any state saved on the registered item; saving writes the state back there, so it outlives
 * the connected item. The group also answers interface queries, asking its owner first, and passes
 * notifications and times on to the connected sinks.
 */
#include "pluginhost/clients/CPluginGroup.h"

#include "platform/com/ComRuntime.h"
#include "platform/storage/MemoryStream.h"
#include "pluginhost/CPluginEnumrater.h"
#include "pluginhost/CPluginTable.h"
#include "pluginhost/RegistryReaders.h"

#include <strings.h>

namespace pluginclients {

CPluginGroup::CPluginGroup(IPluginGroupOwner* owner) : m_owner(owner) {}

CPluginGroup::~CPluginGroup() {
  m_connected.RemoveAll();
  m_registered.RemoveAll();
}

HRESULT CPluginGroup::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // The owner's interfaces take precedence over the group's, IUnknown included. Success with a
  // null pointer counts as a refusal, and when the owner does answer, no reference is added here.
  if (m_owner && SUCCEEDED(m_owner->QueryOwnerInterface(iid, object)) && *object) return S_OK;
  *object = nullptr;
  if (iid == IID_IUnknown || iid == IMPAsyncOutput::kIid)
    *object = static_cast<IMPAsyncOutput*>(this);
  else if (iid == IConnectionPointContainer::kIid)
    *object = static_cast<IConnectionPointContainer*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

HRESULT CPluginGroup::MPOutput(tagMPEVENT* event, _MPASYNC_MODE mode) {
  return m_owner ? m_owner->OutputEvent(event, mode) : E_FAIL;
}

void CPluginGroup::LoadFromRegistry(const std::string& key) {
  std::vector<std::string> names;
  if (!pluginhost::ReadRegistrySubkeys(key, names, HKEY_LOCAL_MACHINE)) return;
  for (const std::string& name : names) {
    std::unique_ptr<CPluginItem> item = CreateItem(name, key);
    // A class that yields no item is skipped, but a failed append ends the load and keeps the
    // items added so far.
    if (item && !m_registered.AddTail(std::move(item))) return;
  }
}

std::unique_ptr<CPluginItem> CPluginGroup::CreateItem(const std::string& clsid,
                                                      const std::string& key) const {
  // The class registration rules are the plug-in table's; only Type has its own default here.
  const std::unique_ptr<pluginhost::CPluginTable> entry =
      pluginhost::CreatePluginTableFromRegistry(clsid, key);
  if (!entry) return nullptr;
  auto item = std::make_unique<CPluginItem>();
  item->clsid = entry->Info().clsid;
  item->displayName = entry->Info().displayName;
  item->folder = entry->Info().folder;
  // Taken before the item is appended, so items get 0, 1, 2 in load order and a skipped class
  // leaves no gap.
  item->listIndex = static_cast<DWORD>(m_registered.Count());
  DWORD type = 0;
  item->type = pluginhost::ReadRegistryDword(HKEY_LOCAL_MACHINE, key + "\\" + clsid, "Type", type)
                   ? type
                   : kDefaultItemType;
  return item;
}

CPluginItem* CPluginGroup::ConnectItem(const CPluginItem& registered, DWORD classContext,
                                       _MPINITIALISE_MODE mode) {
  // The saved state is not copied: it stays with the registered item and is only read from there.
  auto made = std::make_unique<CPluginItem>();
  made->clsid = registered.clsid;
  made->displayName = registered.displayName;
  made->folder = registered.folder;
  made->listIndex = registered.listIndex;
  made->type = registered.type;
  // Created before it is listed, so a plug-in that fails to start never appears among the
  // connected items.
  if (!made->Create(GetUnknown(), this, classContext, mode)) return nullptr;
  CPluginItem* item = m_connected.AddTail(std::move(made));
  if (!item) return nullptr;
  if (registered.savedState) {
    com::ComPtr<IPersistStream> persist;
    // A plug-in without IPersistStream is still connected; the saved state is then simply not
    // loaded.
    if (SUCCEEDED(item->plugin.As(persist)) && persist) {
      // The last save or load may have left the stream at any position, so it is rewound first.
      if (FAILED(registered.savedState->Seek(0, STREAM_SEEK_SET, nullptr)) ||
          FAILED(persist->Load(registered.savedState.Get()))) {
        // A plug-in that cannot load its state is disconnected again instead of being kept half
        // loaded.
        m_connected.Remove(item);
        return nullptr;
      }
    }
  }
  return item;
}

CPluginItem* CPluginGroup::ConnectByClsid(const std::string& clsid, _MPINITIALISE_MODE mode) {
  for (CPluginItem* registered : m_registered.Items()) {
    if (registered->clsid.size() == clsid.size() &&
        strcasecmp(registered->clsid.c_str(), clsid.c_str()) == 0)
      return ConnectItem(*registered, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, mode);
  }
  return nullptr;
}

bool CPluginGroup::SavePluginState(const CPluginItem& connected) {
  com::ComPtr<IPersistStream> persist;
  // True means that no save failed, not that something was written: no plug-in, no persistence
  // support, unchanged state and no registered entry all count as success.
  if (!connected.plugin || FAILED(connected.plugin.As(persist)) || !persist) return true;
  // Only S_FALSE means unchanged; an error code from IsDirty still leads to a save.
  if (persist->IsDirty() == S_FALSE) return true;
  CPluginItem* registered = nullptr;
  for (CPluginItem* item : m_registered.Items())
    if (item->clsid == connected.clsid) registered = item;
  if (!registered) return true;
  if (!registered->savedState && FAILED(storage::CreateMemoryStream(registered->savedState.Put()))) {
    registered->savedState = nullptr;
    return false;
  }
  ULONGLONG size = 0;
  IStream* state = registered->savedState.Get();
  // Size and position are set before writing, so a reused stream is overwritten from its start.
  // TRUE asks the plug-in to clear its dirty flag, which lets the next call return early if
  // nothing has changed.
  if (FAILED(persist->GetSizeMax(&size)) || FAILED(state->SetSize(size)) ||
      FAILED(state->Seek(0, STREAM_SEEK_SET, nullptr)) || FAILED(persist->Save(state, TRUE))) {
    // The failed save may already have overwritten the earlier state, so the stream is dropped
    // whole and the next connection starts without one.
    registered->savedState = nullptr;
    return false;
  }
  return true;
}

void CPluginGroup::FireNotify(tagMPMSG* message) {
  m_notify.Broadcast([&](IMPNotificationSink* sink) { sink->MPNotify(message); });
}

void CPluginGroup::FireTime(LONG position) {
  m_time.Broadcast([&](IMPTimeSink* sink) { sink->MPOnTime(position); });
}

} // namespace pluginclients
