/*
 * Implements a reference-counted COM object that answers for its own interface and passes other
 * interface ids on to the wrapped plug-in. Port tables are built from the document of the owning
 * manager. The count starts at one for the creator; the last Release deletes the object, and the
 * destructor then gives back the manager reference.
 */
#include "engine/audio/CPluginConnection.h"

#include "pluginhost/CPluginManager.h"
#include "song/CVelmoDoc.h"

namespace audioengine {

CPluginConnection::CPluginConnection(IUnknown* plugin, IAudioDriverSink* sink, pluginhost::CPluginManager* owner)
    : m_plugin(plugin), m_sink(sink), m_owner(owner) {
  if (m_owner) m_owner->AddRef();
}

CPluginConnection::~CPluginConnection() {
  if (m_owner) m_owner->Release();
}

HRESULT CPluginConnection::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid == IID_IUnknown || iid == IPluginConnection::kIid) {
    *object = static_cast<IPluginConnection*>(this);
    AddRef();
    return S_OK;
  }
  return m_plugin ? m_plugin->QueryInterface(iid, object) : E_FAIL;
}

ULONG CPluginConnection::AddRef() { return m_refs.fetch_add(1) + 1; }

ULONG CPluginConnection::Release() {
  // fetch_sub returns the count before the decrement: 1 gives 1 - 1 = 0 and deletes. The local
  // copy is returned because no member may be read after that.
  const ULONG left = m_refs.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return left;
}

HRESULT CPluginConnection::GetPortTable(void* table) {
  if (!m_owner || !table) return E_FAIL;
  const song::CVelmoDoc* document = m_owner->Document();
  const song::PlayerSettings* player = document ? &document->Player() : nullptr;
  return song::MakeAudioPortTable(document ? document->AudioInputPorts() : nullptr, player ? player->sampleRate : 0,
                                  player ? player->audioBlockSize : 0, static_cast<song::AudioPortTableRecord*>(table));
}

HRESULT CPluginConnection::SetValue(DWORD value) {
  std::lock_guard<std::mutex> hold(m_section);
  m_value.store(value, std::memory_order_relaxed);
  return S_OK;
}

} // namespace audioengine
