// The host services that hand out objects: the device database, the audio plug-in and proxy
// player objects; the splash status line.
#include "pluginhost/CPluginManager.h"
#include "pluginhost/PluginApplication.h"
#include "pluginhost/access/HostServices.h"
#include "song/CVelmoDoc.h"

namespace pluginhost::access {

HRESULT CHostDevices::GetDeviceDatabase(void** database) {
  if (!database) return E_POINTER;
  *database = nullptr;
  song::CVelmoDoc* doc = m_manager.Document();
  // A missing song and a song without a database both end as null here and share the E_FAIL below.
  IDeviceDatabase* found = doc ? doc->DatabaseManager() : nullptr;
  if (!found) return E_FAIL;
  *database = found;
  return S_OK;
}

// The answer is a constant, so it needs neither a song nor an attached plug-in.
HRESULT CHostDevices::GetDefaultPortDriver(GUID* classId) {
  if (!classId) return E_POINTER;
  *classId = CLSID_DefaultMidiPortDriver;
  return S_OK;
}

HRESULT CHostQuery::GetAudioPlugin(void** plugin) {
  if (!plugin) return E_FAIL;
  *plugin = nullptr;
  // The plug-ins are attached before the search, so that the table can hold the entry looked for.
  // The pointer is then handed out with no reference added here.
  if (FAILED(m_manager.AttachAudioPlugins())) return E_FAIL;
  const CPluginTable* entry = m_manager.Plugins().FindByType(~DWORD{0}, kNativeAudioPlugin);
  if (!entry || !entry->Plugin()) return E_FAIL;
  *plugin = entry->Plugin();
  return S_OK;
}

// Past the first test `*proxy` is null on every failure, so the caller can go by the pointer or by
// the result.
HRESULT CHostProxyFactory::CreateProxy(IUnknown* player, IUnknown* capability,
                                       IUnknown** proxy) {
  if (!proxy) return E_POINTER;
  *proxy = nullptr;
  song::CVelmoDoc* doc = m_manager.Document();
  if (!doc) return E_FAIL;
  *proxy = doc->Services().CreateProxyClient(player, capability);
  return *proxy ? S_OK : E_FAIL;
}

HRESULT CHostProxyFactory::ReleaseProxy(IUnknown* proxy) {
  // Proxies belong to the song's services, so without a song there is nothing to give back and the
  // call still succeeds.
  if (song::CVelmoDoc* doc = m_manager.Document()) doc->Services().ReleaseProxyClient(proxy);
  return S_OK;
}

HRESULT CHostMessage::ShowStatus(DWORD, LPCOLESTR text) {
  // A null text is shown as an empty line, and the first argument is ignored.
  GetPluginApplication().ShowSplashStatus(text ? text : L"");
  return S_OK;
}

} // namespace pluginhost::access
