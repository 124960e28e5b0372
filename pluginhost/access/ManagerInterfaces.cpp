#include "pluginhost/access/ManagerInterfaces.h"

namespace pluginhost::access {

ManagerInterfaces::ManagerInterfaces(CPluginManager& manager) : m_songData(manager) {}

IUnknown* ManagerInterfaces::Find(REFIID iid) {
  if (iid == IMPSongData::kIid) return static_cast<IMPSongData*>(&m_songData);
  return nullptr;
}

} // namespace pluginhost::access
