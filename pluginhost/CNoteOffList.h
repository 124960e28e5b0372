#pragma once
// CNoteOffList: the notes a queue has let through and that still sound, as event copies in a
// fixed number of slots (no allocation while playing; a full list drops the entry and counts
// it). In the entries of the audio-clocked collection the first data byte is the note sent,
// the fourth the untransposed note, the length field the track index and the time the note's
// end; in those of the MIDI thru the length field holds the remaining ticks. The kind is
// MPNOTE_ON (sounding), MPNULL (sounding with no known end) or MPNOTE_OFF (held back because
// its track is silent, kept until its end).

#include "player/PlayerContract.h"

#include <cstdint>
#include <memory>

namespace pluginhost {

class CMPEventQueue;

class CNoteOffList {
 public:
  /// `capacity` slots, made now.
  explicit CNoteOffList(std::uint32_t capacity);

  /// Adds an entry; false (and one more drop) when every slot is taken. [real-time safe]
  bool Add(const tagMPEVENT& entry);
  /// Removes the entries for which `remove(entry)` is true, keeping the others' order.
  template <class Predicate>
  void RemoveIf(Predicate remove) {
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < m_count; ++i)
      if (!remove(m_entries[i])) m_entries[kept++] = m_entries[i];
    m_count = kept;
  }
  /// Removes every entry with this port, channel and sent note.
  void RemoveNote(DWORD port, DWORD channel, BYTE note);
  void Clear() { m_count = 0; }

  std::uint32_t Count() const { return m_count; }
  tagMPEVENT& At(std::uint32_t i) { return m_entries[i]; }
  const tagMPEVENT& At(std::uint32_t i) const { return m_entries[i]; }
  std::uint64_t Drops() const { return m_drops; }

  /// Ends the entries (not MPNULL) that end before `blockEnd`: each that is not already held
  /// back becomes a note-off in `target` (when given) at its end relative to `blockStart`.
  /// Then a pending all-notes-off request inside the block becomes controller 123 on all 16
  /// channels of every port that sounded when the request was made. [audio thread]
  void ScheduleInto(std::int64_t blockStart, std::int64_t blockEnd, CMPEventQueue* target);
  /// Gives every entry an end of at most `time` (MPNULL entries become MPNOTE_ON at `time`) and
  /// requests all notes off at `time`: the next ScheduleInto ends everything. [audio thread]
  void StampAll(std::int64_t time);
  /// Forgets a pending all-notes-off request.
  void ClearRequest() { m_requestPending = false; }

 private:
  static constexpr std::uint32_t kMaxFlushPorts = 32;

  std::unique_ptr<tagMPEVENT[]> m_entries;
  std::uint32_t m_capacity;
  std::uint32_t m_count = 0;
  std::uint64_t m_drops = 0;
  bool m_requestPending = false;
  std::int64_t m_requestTime = 0;
  DWORD m_flushPorts[kMaxFlushPorts] = {};
  std::uint32_t m_flushPortCount = 0;
};

} // namespace pluginhost
