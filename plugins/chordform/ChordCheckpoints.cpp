/*
 * Keeps a sorted list of places where reading can resume, and finds the last one at or before a
 * position by binary search. Places are appended with rising nextTime only, which is the order the
 * search relies on.
 */
#include "plugins/chordform/ChordCheckpoints.h"

#include <algorithm>

namespace chordform {

void ChordCheckpoints::NoteChordRead(const ChordFormState& state, const ChordBlockReader& reader) {
  if (++m_chordsSinceLast < kChordsApart) return;
  const std::int64_t nextTime = state.Next().time;
  // The count is not reset on this return, so over ground already covered each further chord tries
  // again until the reading passes the last kept place.
  if (nextTime == kEndTime || (!m_places.empty() && nextTime <= m_places.back().nextTime)) return;
  m_places.push_back({nextTime, reader.Where(), state.SavePipeline()});
  m_chordsSinceLast = 0;
}

const ChordCheckpoint* ChordCheckpoints::Before(std::int64_t position, const tagMPID& block) const {
  const auto after = std::upper_bound(m_places.begin(), m_places.end(), position,
                                      [](std::int64_t time, const ChordCheckpoint& place) { return time < place.nextTime; });
  if (after == m_places.begin()) return nullptr;
  const ChordCheckpoint& place = *(after - 1);
  const bool sameBlock = place.reader.id.dwTrackID == block.dwTrackID && place.reader.id.dwBlockID == block.dwBlockID;
  return sameBlock ? &place : nullptr;
}

void ChordCheckpoints::Clear() {
  m_places.clear();
  m_chordsSinceLast = 0;
}

} // namespace chordform
