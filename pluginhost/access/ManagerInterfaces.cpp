/*
 * Builds the player's part objects around one manager and finds the part that answers a given
 * interface id. The parts are members, so they live exactly as long as this object, and a lookup
 * creates nothing.
 */
#include "pluginhost/access/ManagerInterfaces.h"

namespace pluginhost::access {

ManagerInterfaces::ManagerInterfaces(CPluginManager& manager)
    : m_songData(manager),
      m_ports(manager),
      m_parameters(manager),
      m_devices(manager),
      m_query(manager),
      m_proxyFactory(manager),
      m_mixerHost(manager),
      m_actions(manager),
      m_songFile(manager),
      m_message(manager) {}

// Each cast names the interface asked for, so the pointer returned is that interface's own base
// within the part. The caller must add the reference itself, and null means the id is not served
// here.
IUnknown* ManagerInterfaces::Find(REFIID iid) {
  if (iid == IMPSongData::kIid) return static_cast<IMPSongData*>(&m_songData);
  if (iid == IMPPorts::kIid) return static_cast<IMPPorts*>(&m_ports);
  if (iid == IMPParameters::kIid) return static_cast<IMPParameters*>(&m_parameters);
  if (iid == IHostDevices::kIid) return static_cast<IHostDevices*>(&m_devices);
  if (iid == IHostQuery::kIid) return static_cast<IHostQuery*>(&m_query);
  if (iid == IHostProxyFactory::kIid) return static_cast<IHostProxyFactory*>(&m_proxyFactory);
  if (iid == IMixerHost::kIid) return static_cast<IMixerHost*>(&m_mixerHost);
  if (iid == IHostActions::kIid) return static_cast<IHostActions*>(&m_actions);
  if (iid == IHostSongFile::kIid) return static_cast<IHostSongFile*>(&m_songFile);
  if (iid == IHostMessage::kIid) return static_cast<IHostMessage*>(&m_message);
  return nullptr;
}

} // namespace pluginhost::access
