#pragma once
// Reads the events of the song's chord block through the player, meta events only, in song
// order: the first block of the first track with a part number, or the first block of the
// master track when only that one holds a chord event (a song read as channel tracks keeps
// its key and chord events on the master track).

#include "player/PlayerContract.h"

#include <cstdint>

namespace chordform {

class ChordBlockReader {
 public:
  /// Finds the chord block of `song` (may be null) and rewinds to its first event; false when
  /// the song has none or a player call fails. Takes the shared song lock for the search.
  /// [UI thread]
  bool Find(IMPSongData* song);
  /// Forgets the block.
  void Clear();
  /// True while a block is kept.
  bool HasBlock() const { return m_song != nullptr; }
  /// Rewinds to the first event of the kept block.
  void Rewind();

  /// Where the reading stands in the kept block, to come back to with ResumeAt.
  struct Place {
    tagMPID id{};
    DWORD cursor = 0;
    bool started = false;
    bool ended = false;
  };
  Place Where() const { return {m_id, m_cursor, m_started, m_ended}; }
  /// Goes back to `place`, taken from the block kept now (the same track and block): the next
  /// event read is the one that followed it.
  void ResumeAt(const Place& place);

  /// Reads the next meta event into `event` (cleared first; the caller releases its long data
  /// with ClearMPEvent) and its song time in ticks; false at the end, without a block, or when
  /// the player fails. Needs the shared song lock. [UI thread]
  bool Next(tagMPEVENT& event, std::int64_t& time);

 private:
  /// Keeps the first block of track `trackId`; false when it has none. Needs the lock.
  bool TakeFirstBlock(IMPSongData* song, DWORD trackId);
  /// Whether the kept block holds a chord event; leaves the reading at its end. Needs the lock.
  bool HoldsChord();

  IMPSongData* m_song = nullptr;  // borrowed
  tagMPID m_id{};
  DWORD m_cursor = 0;
  std::int64_t m_blockStart = 0;
  bool m_started = false;
  bool m_ended = false;
};

} // namespace chordform
