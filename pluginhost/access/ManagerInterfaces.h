#pragma once
// The player's interfaces beside its connection points and time conversion, each an object of
// its own whose IUnknown is the manager's: song data, ports, parameters and the host services
// that the program's own plug-ins use.

#include "pluginhost/access/CSongAccess.h"

namespace pluginhost::access {

class ManagerInterfaces {
 public:
  explicit ManagerInterfaces(CPluginManager& manager);

  /// The interface `iid` (no reference added), or null when the player has none such.
  IUnknown* Find(REFIID iid);

  CSongAccess& SongData() { return m_songData; }

 private:
  CSongAccess m_songData;
};

} // namespace pluginhost::access
