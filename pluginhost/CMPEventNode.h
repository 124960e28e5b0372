#pragma once
// CMPEventNode: one queued player event with its own copy of the event's extra data, its
// pending and done edit states and, for notes the audio-clocked sequencer queues, the length
// in samples. Nodes come from an EventNodePool and live in one queue at a time; queues move
// them (relinking), never copy them.

#include "player/PlayerContract.h"

#include <cstdint>

namespace pluginhost {

class CMPEventQueue;

/// Edit states of a node in the current pass (pending) and earlier passes (done).
enum NodeState : std::uint16_t {
  kNodeChanged = 1,
  kNodeInserted = 2,
  kNodeDeleted = 4,
  kNodeMoved = 8,
};

class CMPEventNode {
 public:
  CMPEventNode() = default;
  ~CMPEventNode() { FreeData(); }
  CMPEventNode(const CMPEventNode&) = delete;
  CMPEventNode& operator=(const CMPEventNode&) = delete;

  /// Deep copy in: the long data of MPSYS_EX1, MPSYS_EX2, MPMCI, MPSEQLONG and MPMETA gets a
  /// real-time block (platform/rt/RealTimeBlocks.h) of its own, or task memory when none is
  /// free or the data is larger, and the path of MPWAVE a task allocation; the node's previous
  /// data is freed first. E_OUTOFMEMORY when an allocation fails (the node then holds an
  /// MPNULL event). [any thread; allocates only for wave paths and data no block takes]
  HRESULT SetEvent(const tagMPEVENT& event);
  /// Deep copy out (new blocks as SetEvent takes them, for the caller to free with
  /// player::TaskFree). E_OUTOFMEMORY on failure.
  HRESULT GetEvent(tagMPEVENT& event) const;
  /// Frees the extra data and leaves an MPNULL event. [any thread]
  void FreeData();

  /// The node's time (the event's time field): ticks in every queue.
  LONGLONG Time() const { return event.rtTime; }

  const void* source = nullptr;  ///< the song event the node was made from, or null
  std::uint16_t pending = 0;
  std::uint16_t done = 0;
  tagMPEVENT event{};            ///< owns its extra data
  std::int64_t lengthSamples = 0;

 private:
  friend class CMPEventQueue;
  friend class EventNodePool;
  CMPEventNode* m_prev = nullptr;
  CMPEventNode* m_next = nullptr;
  CMPEventQueue* m_queue = nullptr;  ///< the queue holding the node, or null
};

/// True for the kinds whose extra data is one task-allocated block.
constexpr bool HasDataBlock(DWORD kind) {
  return kind == MPSYS_EX1 || kind == MPSYS_EX2 || kind == MPMCI || kind == MPSEQLONG ||
         kind == MPMETA;
}

} // namespace pluginhost
