#pragma once
// Places in the reading of the chord block, one every few chords, so that a jump reads from the
// last place before the new position rather than from the block's start (back) or from where
// the reading stood (forward): a binary search and at most a few chords read, whatever the
// song's length. Each place holds
// the reader's position and the slots as the reading left them after a chord or form event;
// the reading from there gives what the reading from the start gives. They hold while the
// song stays as read: the model forgets them whenever it scans the song again. [UI thread]

#include "plugins/chordform/ChordBlockReader.h"
#include "plugins/chordform/ChordFormState.h"

#include <cstdint>
#include <vector>

namespace chordform {

/// One place of the reading.
struct ChordCheckpoint {
  std::int64_t nextTime = 0;  ///< the time of the next slot's chord: the place counts up to it
  ChordBlockReader::Place reader;
  ChordFormState::Pipeline pipeline;
};

class ChordCheckpoints {
 public:
  /// Chords read between two places.
  static constexpr int kChordsApart = 64;

  /// Notes that the reading stopped after a chord or form event with `state` and `reader`
  /// as they are; keeps a place when kChordsApart were read since the last one kept and the
  /// next chord lies beyond it.
  void NoteChordRead(const ChordFormState& state, const ChordBlockReader& reader);
  /// The reading starts again from the block's start or from a place: the count of chords
  /// since the last place starts afresh.
  void NoteRestart() { m_chordsSinceLast = 0; }
  /// The last place whose next chord is not later than `position`, or null; only a place of
  /// the block `block` (track and block IDs) counts.
  const ChordCheckpoint* Before(std::int64_t position, const tagMPID& block) const;
  void Clear();

 private:
  std::vector<ChordCheckpoint> m_places;
  int m_chordsSinceLast = 0;
};

} // namespace chordform
