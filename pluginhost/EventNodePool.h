#pragma once
// EventNodePool: a fixed number of event nodes made once, handed out and taken back without
// allocating or locking, so that the audio thread's queue operations allocate nothing. Queues
// that pass nodes to each other share one pool. A node's handle (the position an IMPEventList
// client sees) names its slot and generation, so a handle of a node that went back to the pool
// resolves to nothing.

#include "pluginhost/CMPEventNode.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace pluginhost {

class EventNodePool {
 public:
  /// Makes `capacity` nodes (at most 65535). [UI thread]
  explicit EventNodePool(std::uint32_t capacity);
  ~EventNodePool();
  EventNodePool(const EventNodePool&) = delete;
  EventNodePool& operator=(const EventNodePool&) = delete;

  /// A free node with all fields zero, or null when every node is in use (counted as a drop).
  /// [any thread, real-time safe]
  CMPEventNode* Take();
  /// Frees the node's data and makes it free again; its handle goes stale. Freeing long data
  /// calls the task allocator: the audio thread gives back only short events.
  /// [any thread]
  void Give(CMPEventNode* node);

  /// The handle of a node in use, never 0. [any thread]
  static DWORD HandleOf(const CMPEventNode& node) {
    return DWORD{node.m_generation} << 16 | (node.m_slot + 1);
  }
  /// The node a handle names, or null when it is 0, out of range or stale. [any thread]
  CMPEventNode* Resolve(DWORD handle) const;

  std::uint32_t Capacity() const { return m_capacity; }
  /// Nodes asked for while none was free.
  std::uint64_t Drops() const { return m_drops.load(); }

 private:
  std::uint32_t m_capacity;
  std::unique_ptr<CMPEventNode[]> m_nodes;
  std::unique_ptr<std::atomic<std::uint32_t>[]> m_nextFree;  ///< slot + 1, 0 ends the chain
  std::atomic<std::uint64_t> m_head{0};  ///< tag << 32 | (slot + 1) of the first free node
  std::atomic<std::uint64_t> m_drops{0};
};

} // namespace pluginhost
