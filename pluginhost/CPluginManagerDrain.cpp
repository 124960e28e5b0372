// CPluginManager: the player's transport operations on its song, carried out by the song's
// transport (the played-events queue and the output records live there).
#include "pluginhost/CPluginManager.h"

#include "song/CVelmoDoc.h"

namespace pluginhost {

void CPluginManager::DrainEventQueue() {
  if (m_document) m_document->DrainEventQueue();
}

void CPluginManager::SendChaseEvents(LONG tick) {
  if (m_document) m_document->SendChaseEvents(tick);
}

} // namespace pluginhost
