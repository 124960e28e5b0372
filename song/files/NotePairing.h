#pragma once
// The note pairing of one block during an import: each note-off ends the oldest waiting
// note-on of its channel and key. Called once or twice per event of a file, so the calls
// that feed it are inline.

#include "song/CSongEvent.h"

#include <array>
#include <cstdint>
#include <vector>

namespace songfiles {

/// The note pairing of one block, fed its events in time order: each note-off ends the oldest
/// waiting note-on of its channel and key (the length becomes the distance, data byte 3 the
/// note-off's velocity). Large: keep one and Clear it between blocks. One thread at a time.
class NotePairing {
 public:
  NotePairing();
  NotePairing(const NotePairing&) = delete;
  NotePairing& operator=(const NotePairing&) = delete;

  void Clear();
  /// The note-on `on` of length 0, an event of the block, now waits for its note-off.
  /// Throws std::bad_alloc.
  void NoteOn(song::CSongEvent& on) {
    const std::uint32_t key = KeyOf(on.Data());
    const std::uint32_t index = m_waitingCount;
    // The growth of either array is rare and kept out of line, so that this stays small
    // enough to be built into the reader's loop.
    if (index == m_waitingCapacity) GrowWaiting();
    m_waiting[index] = {&on, on.Data().time, kNone};
    m_waitingCount = index + 1;
    if (m_first[key] == kNone) {
      if (m_last[key] == kNone) Touch(key);
      m_first[key] = index;
    } else {
      m_waiting[m_last[key]].next = index;
    }
    m_last[key] = index;
  }
  /// Ends the oldest note-on waiting for the note-off `off`; false when none waits (the
  /// note-off then stays an event of its own).
  bool NoteOff(const song::SongEventData& off) { return NoteOff(off.channel, off.data[0], off.time, off.data[1]); }
  /// The same for a note-off of `channel` and `key` at `time` with velocity `release`.
  bool NoteOff(std::uint32_t channel, std::uint8_t key, std::int32_t time, std::uint8_t release) {
    const std::uint32_t queue = KeyOf(channel, key);
    const std::uint32_t index = m_first[queue];
    if (index == kNone) return false;
    m_first[queue] = m_waiting[index].next;
    const Waiting& waiting = m_waiting[index];
    waiting.noteOn->SetNoteEnd(time - waiting.time, release);
    return true;
  }
  /// Gives every note-on still waiting length 1 and release velocity 64.
  void Finish();

 private:
  static constexpr std::uint32_t kNone = UINT32_MAX;
  /// Doubles the slots for waiting notes. Throws std::bad_alloc.
  void GrowWaiting();
  /// Notes that `key` has a queue. Throws std::bad_alloc.
  void Touch(std::uint32_t key);
  static std::uint32_t KeyOf(std::uint32_t channel, std::uint8_t key) {
    return (channel & 15) << 7 | (key & 127);
  }
  static std::uint32_t KeyOf(const song::SongEventData& e) { return KeyOf(e.channel, e.data[0]); }
  // Note-ons waiting, per channel and key, oldest first: one queue per key linked through
  // one array of waiting notes, so that a block's notes cost no allocation of their own and
  // clearing touches only the keys that were played.
  struct Waiting {
    song::CSongEvent* noteOn;  // owned by its block
    std::int32_t time;   // the note-on's, kept here so that a note-off reads one record
    std::uint32_t next;  // the next note-on of the same key, kNone for none yet
  };
  std::vector<Waiting> m_waiting;                // the first m_waitingCount are in use
  std::uint32_t m_waitingCount = 0;
  std::uint32_t m_waitingCapacity = 0;           // m_waiting.size(), kept for NoteOn's test
  std::vector<std::uint32_t> m_touched;          // keys with a queue since the last Clear
  std::array<std::uint32_t, 16 * 128> m_first;   // per key: the oldest waiting, kNone for none
  std::array<std::uint32_t, 16 * 128> m_last;    // per key: the newest pushed, kNone for none
};

} // namespace songfiles
