#include "pluginhost/NotifyForwarder.h"

#include "pluginhost/CPluginManager.h"

namespace pluginhost {

void NotifyForwarder::OnSongMessage(const tagMPMSG& message) {
  if (!m_manager || message.guidType == MPMSG_BLOCK_VALUE_CHANGED ||
      message.guidType == MPMSG_VIEW_INTERNAL)
    return;
  // Clients get their own copy: the contract hands a pointer they may not keep or change.
  tagMPMSG copy = message;
  m_manager->FireNotify(&copy);
}

} // namespace pluginhost
