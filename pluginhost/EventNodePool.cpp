#include "pluginhost/EventNodePool.h"

#include <cassert>

namespace pluginhost {

EventNodePool::EventNodePool(std::uint32_t capacity)
    : m_capacity(capacity < 0xFFFF ? capacity : 0xFFFF),
      m_nodes(new CMPEventNode[m_capacity]),
      m_nextFree(new std::atomic<std::uint32_t>[m_capacity]) {
  for (std::uint32_t i = 0; i < m_capacity; ++i) {
    m_nodes[i].m_slot = i;
    m_nextFree[i].store(i + 1 < m_capacity ? i + 2 : 0);
  }
  m_head.store(m_capacity ? 1 : 0);
}

EventNodePool::~EventNodePool() = default;

CMPEventNode* EventNodePool::Take() {
  std::uint64_t head = m_head.load(std::memory_order_acquire);
  for (;;) {
    const auto first = static_cast<std::uint32_t>(head);
    if (first == 0) {
      m_drops.fetch_add(1, std::memory_order_relaxed);
      return nullptr;
    }
    // The tag in the high half changes with every exchange, so a head that was taken and
    // given back meanwhile is not mistaken for the one read.
    const std::uint64_t next =
        ((head >> 32) + 1) << 32 | m_nextFree[first - 1].load(std::memory_order_relaxed);
    if (m_head.compare_exchange_weak(head, next, std::memory_order_acq_rel,
                                     std::memory_order_acquire)) {
      CMPEventNode* node = &m_nodes[first - 1];
      node->m_inUse = true;
      return node;
    }
  }
}

void EventNodePool::Give(CMPEventNode* node) {
  if (!node) return;
  assert(node >= m_nodes.get() && node < m_nodes.get() + m_capacity && node->m_inUse);
  node->FreeData();
  node->source = nullptr;
  node->pending = node->done = 0;
  node->event = tagMPEVENT{};
  node->lengthSamples = 0;
  node->m_prev = node->m_next = nullptr;
  node->m_queue = nullptr;
  node->m_inUse = false;
  if (++node->m_generation == 0) node->m_generation = 1;
  std::uint64_t head = m_head.load(std::memory_order_acquire);
  for (;;) {
    m_nextFree[node->m_slot].store(static_cast<std::uint32_t>(head), std::memory_order_relaxed);
    const std::uint64_t next = ((head >> 32) + 1) << 32 | (node->m_slot + 1);
    if (m_head.compare_exchange_weak(head, next, std::memory_order_acq_rel,
                                     std::memory_order_acquire))
      return;
  }
}

CMPEventNode* EventNodePool::Resolve(DWORD handle) const {
  const DWORD slot = (handle & 0xFFFF);
  if (slot == 0 || slot > m_capacity) return nullptr;
  CMPEventNode* node = &m_nodes[slot - 1];
  if (!node->m_inUse || node->m_generation != (handle >> 16)) return nullptr;
  return node;
}

} // namespace pluginhost
