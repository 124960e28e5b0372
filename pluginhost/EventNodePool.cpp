/*
 * Wipes a returned node so the next Take finds its fields zero.
 */
#include "pluginhost/EventNodePool.h"

namespace pluginhost {

void EventNodePool::Give(CMPEventNode* node) {
  if (!node) return;
  // Runs before the event reset, which clears pData.
  node->FreeData();
  node->source = nullptr;
  node->pending = node->done = 0;
  node->event = tagMPEVENT{};
  node->lengthSamples = 0;
  node->m_prev = node->m_next = nullptr;
  node->m_queue = nullptr;
  m_nodes.Give(node);
}

} // namespace pluginhost
