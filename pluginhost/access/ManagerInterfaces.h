#pragma once
// The player's interfaces beside its connection points and time conversion, each an object of
// its own whose IUnknown is the manager's: song data, ports, parameters and the host services
// that the program's own plug-ins use.

#include "pluginhost/access/CPlayerParameters.h"
#include "pluginhost/access/CPlayerPorts.h"
#include "pluginhost/access/CSongAccess.h"
#include "pluginhost/access/HostServices.h"

namespace pluginhost::access {

class ManagerInterfaces {
 public:
  explicit ManagerInterfaces(CPluginManager& manager);

  /// The interface `iid` (no reference added), or null when the player has none such.
  IUnknown* Find(REFIID iid);

  CSongAccess& SongData() { return m_songData; }
  CPlayerParameters& Parameters() { return m_parameters; }

 private:
  CSongAccess m_songData;
  CPlayerPorts m_ports;
  CPlayerParameters m_parameters;
  CHostDevices m_devices;
  CHostQuery m_query;
  CHostProxyFactory m_proxyFactory;
  CMixerHost m_mixerHost;
  CHostActions m_actions;
  CHostSongFile m_songFile;
  CHostMessage m_message;
};

} // namespace pluginhost::access
