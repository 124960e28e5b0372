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
/// note-off's velocity). Large: keep one for every block, each ended by Finish. One thread at
/// a time.
class NotePairing {
 public:
  NotePairing() = default;
  NotePairing(const NotePairing&) = delete;
  NotePairing& operator=(const NotePairing&) = delete;

  /// The note-on `on` of length 0, an event of the block, now waits for its note-off.
  /// Throws std::bad_alloc.
  void NoteOn(song::CSongEvent& on) {
    const song::SongEventData& d = on.Data();
    Oldest& oldest = m_oldest[KeyOf(d.channel, d.data[0])];
    if (oldest.noteOn) return QueueBehind(oldest, on);
    oldest = {&on, d.time, kNone};
  }
  /// Ends the oldest note-on waiting for the note-off `off`; false when none waits (the
  /// note-off then stays an event of its own).
  bool NoteOff(const song::SongEventData& off) { return NoteOff(off.channel, off.data[0], off.time, off.data[1]); }
  /// The same for a note-off of `channel` and `key` at `time` with velocity `release`.
  bool NoteOff(std::uint32_t channel, std::uint8_t key, std::int32_t time, std::uint8_t release) {
    Oldest& oldest = m_oldest[KeyOf(channel, key)];
    if (!oldest.noteOn) return false;
    oldest.noteOn->SetNoteEnd(time - oldest.time, release);
    if (oldest.later == kNone) {
      oldest.noteOn = nullptr;
    } else {
      TakeNextInLine(oldest);
    }
    return true;
  }
  /// Ends the block: gives every note-on still waiting length 1 and release velocity 64. The
  /// block's note-ons all have a channel of `channels` (bit n: channel n), the only part of
  /// the table looked at; the pairing is then empty for the next block.
  void Finish(std::uint32_t channels);

 private:
  static constexpr std::uint32_t kNone = UINT32_MAX;
  static std::uint32_t KeyOf(std::uint32_t channel, std::uint8_t key) {
    return (channel & 15) << 7 | (key & 127);
  }
  // The oldest waiting note-on of one key, where a note-off finds it in one read. The keys
  // that have more than one waiting keep the others in m_later, in the order they came.
  struct Oldest {
    song::CSongEvent* noteOn = nullptr;  // owned by its block; null when none waits
    std::int32_t time = 0;               // the note-on's
    std::uint32_t later = kNone;         // in m_later: the next note-on of the key
  };
  struct Later {
    song::CSongEvent* noteOn;
    std::int32_t time;
    std::uint32_t next;  // the one after it, kNone for none yet
  };
  /// Queues `on` behind the waiting note-ons of `oldest`'s key. Throws std::bad_alloc.
  void QueueBehind(Oldest& oldest, song::CSongEvent& on);
  /// The next note-on in line for `oldest`'s key becomes its oldest.
  void TakeNextInLine(Oldest& oldest);

  std::array<Oldest, 16 * 128> m_oldest;  // per channel and key
  std::array<std::uint32_t, 16 * 128> m_lastLater;  // per key with a queue in m_later: its newest
  std::vector<Later> m_later;             // note-ons waiting behind the oldest of their key
};

} // namespace songfiles
