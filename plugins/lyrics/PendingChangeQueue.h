#pragma once
// The song changes the lyrics document has been told of and not yet re-read: tracks, blocks
// and events to read again, in arrival order. An item inside one already queued is not queued
// again, and dropping an item drops everything queued inside it.

#include "player/PlayerContract.h"

#include <cstddef>
#include <vector>

namespace lyrics {

/// One queued item; the ids below its kind are 0.
struct PendingChange {
  _MPDATA_TYPE kind = MPDATA_TRACK;
  DWORD trackId = 0;
  DWORD blockId = 0;
  DWORD eventId = 0;

  friend bool operator==(const PendingChange&, const PendingChange&) = default;
};

class PendingChangeQueue {
 public:
  /// Queues `change` unless its track (for a block or event) or its block (for an event) is
  /// queued. Out of memory drops the entry. [UI thread]
  void Queue(const PendingChange& change);
  /// Drops the entries at or below `item`: for a track its blocks and events and itself, for
  /// a block its events and itself, for an event itself. A 0 id in `item` matches any value.
  void DropAtOrBelow(const PendingChange& item);
  /// Takes the first entry; false when the queue is empty.
  bool TakeFirst(PendingChange& change);
  void Clear() { m_entries.clear(); }
  bool Empty() const { return m_entries.empty(); }
  const std::vector<PendingChange>& Entries() const { return m_entries; }

 private:
  std::vector<PendingChange> m_entries;
};

} // namespace lyrics
