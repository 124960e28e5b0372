/*
 * Keeps pending re-reads in arrival order, using containment of tracks, blocks and events to skip
 * or drop entries.
 */
#include "plugins/lyrics/PendingChangeQueue.h"

#include <algorithm>
#include <new>

namespace lyrics {

namespace {

bool Matches(DWORD key, DWORD value) { return key == 0 || key == value; }

} // namespace

// Only a wider entry covers a change: an equal one is added again, and a new track leaves its
// blocks queued earlier in place.
void PendingChangeQueue::Queue(const PendingChange& change) {
  const bool covered = std::any_of(m_entries.begin(), m_entries.end(), [&](const PendingChange& e) {
    if (change.kind == MPDATA_TRACK) return false;
    if (e.kind == MPDATA_TRACK && e.trackId == change.trackId) return true;
    return change.kind == MPDATA_EVENT && e.kind == MPDATA_BLOCK && e.trackId == change.trackId &&
           e.blockId == change.blockId;
  });
  if (covered) return;
  try {
    m_entries.push_back(change);
  } catch (const std::bad_alloc&) {
    // The change is lost; the next full refresh reads it anyway.
  }
}

void PendingChangeQueue::DropAtOrBelow(const PendingChange& item) {
  std::erase_if(m_entries, [&](const PendingChange& e) {
    if (!Matches(item.trackId, e.trackId)) return false;
    if (item.kind == MPDATA_TRACK) return true;
    // A block or event item must not remove the entry of its whole track, which stands for more to
    // read.
    if (e.kind == MPDATA_TRACK || !Matches(item.blockId, e.blockId)) return false;
    if (item.kind == MPDATA_BLOCK) return true;
    return e.kind == MPDATA_EVENT && Matches(item.eventId, e.eventId);
  });
}

bool PendingChangeQueue::TakeFirst(PendingChange& change) {
  if (m_entries.empty()) return false;
  change = m_entries.front();
  m_entries.erase(m_entries.begin());
  return true;
}

} // namespace lyrics
