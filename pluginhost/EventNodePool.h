#pragma once
// EventNodePool: a fixed number of event nodes made once, handed out and taken back without
// allocating or locking (rt::FixedPool), so that the audio thread's queue operations allocate
// nothing. Queues that pass nodes to each other share one pool. A node's handle (the position
// an IMPEventList client sees) names its slot and generation, so a handle of a node that went
// back to the pool resolves to nothing.

#include "pluginhost/CMPEventNode.h"
#include "platform/rt/FixedPool.h"

#include <cstdint>

namespace pluginhost {

class EventNodePool {
 public:
  /// Makes `capacity` nodes (at most 65535). [UI thread]
  explicit EventNodePool(std::uint32_t capacity) : m_nodes(capacity) {}

  /// A free node with all fields zero, or null when every node is in use (counted as a drop).
  /// [any thread, real-time safe]
  CMPEventNode* Take() { return m_nodes.Take(); }
  /// Frees the node's data and makes it free again; its handle goes stale. Long data in a
  /// real-time block goes back without locking; data too large for one (or a wave path) goes
  /// to the task allocator. [any thread]
  void Give(CMPEventNode* node);

  /// The handle of a node in use, never 0. [any thread]
  DWORD HandleOf(const CMPEventNode& node) const { return m_nodes.HandleOf(node); }
  /// The node a handle names, or null when it is 0, out of range or stale. [any thread]
  CMPEventNode* Resolve(DWORD handle) const { return m_nodes.Resolve(handle); }

  std::uint32_t Capacity() const { return m_nodes.Capacity(); }
  /// Nodes asked for while none was free.
  std::uint64_t Drops() const { return m_nodes.Drops(); }

 private:
  rt::FixedPool<CMPEventNode> m_nodes;
};

} // namespace pluginhost
