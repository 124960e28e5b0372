#pragma once
// OutputRecords: turns due song events into the device core's time-stamped output records
// (short, long, tempo and control records), keeps the note bookkeeping that turns note lengths
// into note-offs and silences sounding notes at loop ends and jumps, and keeps the records the
// core refused (its buffer pool full) in order until it takes them.
//
// Every record carries the delta to the record queued before it, so the core's countdown
// reproduces the ticks. Records never go back in tick: an earlier one goes out at the last
// queued tick with delta 0. [transport thread, under the document's core section]

#include "core/ICoreMain.h"
#include "engine/transport/ScheduledEvent.h"
#include "engine/midi/CPendingMidiQueue.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace transport {

/// Control codes of the core's output queue (records with a status below 0x60).
enum ControlCode : std::uint8_t {
  kControlNone = 0,         ///< the core's position becomes the record's tick
  kControlRecordOn = 1,     ///< record marker on
  kControlRecordOff = 2,    ///< record marker off
  kControlCountInEnd = 32,  ///< leave the count-in (armed) state
  kControlAnchor = 33,      ///< the clock continues from the carried reference time
  kControlStop = 34,        ///< the core stops its clock here
};

class OutputRecords {
 public:
  OutputRecords();

  /// The tempo after the song's tempo mode (fixed or scaled) of a song tempo, in microseconds
  /// per quarter.
  using EffectiveTempo = std::function<std::uint32_t(std::uint32_t)>;

  /// Starts a run: the core, the song's output port index (port id -> device index), the
  /// system-exclusive chunk size, the playback filter byte, the first tick and the tempo mode
  /// that the song's set-tempo events go out under (null: as they stand). Empties the pending
  /// list and both note lists without sending anything.
  void Begin(ICoreMain* core, std::map<std::uint16_t, std::int32_t> outputIndex,
             std::uint32_t chunkSize, std::uint8_t filter, std::int32_t tick,
             EffectiveTempo effectiveTempo = {});
  /// Empties the pending list and both note lists without sending anything.
  void Clear();

  /// While the count-in runs every record carries the record start tick.
  void SetCountIn(bool active, std::int32_t recordStartTick);
  bool CountInActive() const { return m_countIn; }
  std::int32_t LastSentTick() const { return m_lastTick; }

  /// Converts one due event into its records (the playback filter applies). False when
  /// memory for a waiting copy ran out (the record is lost).
  bool SendPlayerEvent(const ScheduledEvent& event);
  /// Sends a note-on and enters its note-off, due `length` ticks later.
  bool SendTimedNote(std::uint16_t track, std::int32_t port, std::int32_t tick, std::uint8_t status,
                     std::uint8_t note, std::uint8_t velocity, std::uint8_t release,
                     std::int32_t length);
  /// Counts the pending note-offs down by one tick and sends those due at `tick`.
  bool AdvanceNoteOffs(std::int32_t tick);
  /// Sends the note-off of every pending and sounding note at `tick` and empties both lists.
  bool FlushSoundingNotes(std::int32_t tick);

  /// A control record at `tick` with the 64-bit reference time of an anchor. Its delta is the
  /// distance from the last record, or with `restart` 0: the stream then continues from `tick`
  /// (a loop wrap or a jump back in the song; an anchor always restarts).
  bool SendControlRecord(std::int32_t tick, std::uint8_t code, std::int64_t refTime = 0,
                         bool restart = false);
  /// A control record at `tick` after an explicit `delta`; the stream continues from `tick`.
  bool SendControlRecordAfter(std::int32_t tick, std::int32_t delta, std::uint8_t code);
  /// A channel message; events of ports missing from the index are dropped (true).
  bool SendShortToCore(std::uint16_t track, std::int32_t port, std::int32_t tick,
                       std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
  /// A system-exclusive message split at the chunk size, or a meta event (port index 0); a
  /// set-tempo event carries the tempo after the tempo mode.
  bool SendLongToCore(std::uint16_t track, std::int32_t port, std::int32_t tick, std::uint32_t type,
                      const std::uint8_t* data, std::uint32_t size);
  /// A set-tempo meta record of `tempo` microseconds per quarter at the last queued tick.
  bool SendTempoToCore(std::uint32_t tempo);
  /// Offers the waiting records to the core in order; true when none is left.
  bool RetryPending();

  /// The tick of the first pending note-off, INT32_MAX without one.
  std::int32_t NextNoteOffTick() const {
    return m_noteOffs.empty() ? INT32_MAX : m_noteOffs.begin()->first;
  }
  std::size_t PendingCount() const { return m_pending.GetCount(); }
  std::size_t PendingNoteOffCount() const { return m_noteOffs.size(); }
  std::size_t SoundingNoteCount() const { return m_sounding.size(); }

 private:
  struct NoteOff {
    std::uint8_t status, note, velocity;
    std::int32_t port;
    std::uint16_t track;
  };
  struct SoundingNote {
    std::uint8_t status, note;
    std::int32_t port;
    std::uint16_t track;
  };

  /// The device index of a song port; false when the song has no such enabled port.
  bool PortIndex(std::int32_t port, std::int32_t& index) const;
  /// Stamps tick and delta and hands the record over (or makes it wait).
  bool Hand(core::CoreMidiEvent record, std::int32_t tick);
  /// Hands a record over (or makes it wait); its tick and delta are set.
  bool Deliver(core::CoreMidiEvent record);
  bool SendNoteOn(const ScheduledEvent& e, std::uint8_t status);

  ICoreMain* m_core = nullptr;
  std::map<std::uint16_t, std::int32_t> m_outputIndex;
  std::uint32_t m_chunkSize = 4096;
  std::uint8_t m_filter = 0;
  std::int32_t m_lastTick = 0;
  bool m_countIn = false;
  std::int32_t m_recordStart = 0;
  EffectiveTempo m_effectiveTempo;
  hostmidi::CPendingMidiQueue m_pending{hostmidi::CPendingMidiQueue::Kind::Scheduled};
  /// Pending note-offs by release tick; equal ticks keep the order the notes were sent in.
  std::multimap<std::int32_t, NoteOff> m_noteOffs;
  std::vector<SoundingNote> m_sounding;
};

} // namespace transport
