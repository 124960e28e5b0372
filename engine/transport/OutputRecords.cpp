/*
 * Turns song events into records for the core, timed as a wait in ticks from the record before.
 * SendPlayerEvent filters an event and picks its bytes, the other senders build the record, Hand
 * works out its wait, and Deliver gives it to the core or queues it behind those already waiting.
 * Begin has to come first, since it sets the core, port map, filter and starting tick. A false
 * result means memory ran out; an event that is filtered or has no mapped port counts as success.
 * Started notes are remembered so that they can be ended later.
 */
#include "engine/transport/OutputRecords.h"

#include "platform/com/TaskMemory.h"
#include "song/EventKinds.h"
#include "song/SongEventData.h"

#include <cstring>
#include <new>

namespace transport {
namespace {

// Playback filter bits: a set bit switches a kind of event off.
constexpr std::uint8_t kFilterNotes = 0x01;
constexpr std::uint8_t kFilterPolyAfter = 0x04;
// Also covers the parameter messages (MPRPN, MPNRPN) and the bank select part of MPPATCH.
constexpr std::uint8_t kFilterControl = 0x08;
constexpr std::uint8_t kFilterProgram = 0x10;
constexpr std::uint8_t kFilterAfter = 0x20;
constexpr std::uint8_t kFilterBend = 0x40;
// Also drops the system-exclusive part of MPSEQLONG, whose note goes by kFilterNotes instead.
constexpr std::uint8_t kFilterSysEx = 0x80;

constexpr std::uint8_t kMetaStatus = 0xFF;

// Statuses whose record points at a block of bytes. Deliver uses this both to choose the core call
// and to decide whether a waiting record needs its own copy.
bool OwnsData(std::uint8_t status) { return status == 0xF0 || status == 0xF7 || status == 0xFF; }

} // namespace

OutputRecords::OutputRecords() = default;

// Starts from an empty state: the first record's wait counts from `tick`, and count-in is off
// until SetCountIn. Nothing is sent here.
void OutputRecords::Begin(ICoreMain* core, std::map<std::uint16_t, std::int32_t> outputIndex,
                          std::uint32_t chunkSize, std::uint8_t filter, std::int32_t tick,
                          EffectiveTempo effectiveTempo) {
  Clear();
  m_effectiveTempo = std::move(effectiveTempo);
  m_core = core;
  m_outputIndex = std::move(outputIndex);
  m_chunkSize = chunkSize;
  m_filter = filter;
  m_lastTick = tick;
  m_countIn = false;
}

// Forgets the remembered notes without sending their note-offs; call FlushSoundingNotes first if
// notes may still sound.
void OutputRecords::Clear() {
  m_pending.Flush();
  m_noteOffs.clear();
  m_sounding.clear();
}

// While active, records are stamped with `recordStartTick` as their time, but their waits still
// follow the real ticks.
void OutputRecords::SetCountIn(bool active, std::int32_t recordStartTick) {
  m_countIn = active;
  m_recordStart = recordStartTick;
}

// The range check comes before the cast, as 65536 would otherwise wrap to port 0. `index` is left
// untouched when the result is false.
bool OutputRecords::PortIndex(std::int32_t port, std::int32_t& index) const {
  if (port < 0 || port > 0xFFFF) return false;
  const auto it = m_outputIndex.find(static_cast<std::uint16_t>(port));
  if (it == m_outputIndex.end()) return false;
  index = it->second;
  return true;
}

// True when nothing waits any more, so that a new record may go straight to the core without
// overtaking older ones.
bool OutputRecords::RetryPending() { return m_pending.GetCount() == 0 || m_pending.Deliver(m_core); }

bool OutputRecords::Hand(core::CoreMidiEvent record, std::int32_t tick) {
  // Time never runs backwards here: with the last record at 480, an event at 470 goes out as 480
  // with a wait of 0.
  if (tick < m_lastTick) tick = m_lastTick;
  record.wait = tick - m_lastTick;
  record.time = m_countIn ? m_recordStart : tick;
  // The delta counts from the record queued before, delivered or waiting: the tick advances
  // as the record is queued, so waiting records keep their spacing when the core takes them.
  m_lastTick = tick;
  return Deliver(record);
}

// True means handed over or queued, so a refusal by the core is no error to the caller. With no
// core set, the record is queued too.
bool OutputRecords::Deliver(core::CoreMidiEvent record) {
  const bool withData = OwnsData(core::StatusOf(record.message));
  if (RetryPending() && m_core) {
    const HRESULT hr =
        withData ? m_core->ScheduleEventWithData(&record) : m_core->ScheduleEvent(&record);
    if (SUCCEEDED(hr)) return true;
  }
  // The caller's bytes may be a local buffer or belong to an event that is soon gone, so a waiting
  // record takes its own copy.
  if (withData && record.length > 0) {
    auto* copy = static_cast<BYTE*>(CoTaskMemAlloc(record.length));
    if (!copy) return false;
    std::memcpy(copy, record.data, record.length);
    record.data = copy;
  }
  try {
    m_pending.Add(record);
  } catch (const std::bad_alloc&) {
    if (withData) CoTaskMemFree(const_cast<BYTE*>(record.data));
    return false;
  }
  return true;
}

// With `restart` the record has a wait of 0 and the tick count begins again at `tick`, even if
// that is earlier than the last one; Hand would have clamped it.
bool OutputRecords::SendControlRecord(std::int32_t tick, std::uint8_t code, std::int64_t refTime,
                                      bool restart) {
  core::CoreMidiEvent r;
  r.message = core::ShortMessage(code);
  if (code == kControlAnchor) {
    // The anchor has no data block: its 64-bit time is split over two fields. 0x123456789 gives a
    // length of 0x23456789 and a data value of 1, which is a number and must not be followed as a
    // pointer.
    const auto bits = static_cast<std::uint64_t>(refTime);
    r.length = static_cast<DWORD>(bits & 0xFFFFFFFFu);
    r.data = reinterpret_cast<const BYTE*>(static_cast<std::uintptr_t>(bits >> 32));
    restart = true;
  }
  if (!restart) return Hand(r, tick);
  r.time = m_countIn ? m_recordStart : tick;
  r.wait = 0;
  m_lastTick = tick;
  return Deliver(r);
}

// The caller gives the wait itself. The next record still counts from `tick`, not from `tick` +
// `delta`.
bool OutputRecords::SendControlRecordAfter(std::int32_t tick, std::int32_t delta, std::uint8_t code) {
  core::CoreMidiEvent r;
  r.message = core::ShortMessage(code);
  r.time = m_countIn ? m_recordStart : tick;
  r.wait = delta;
  m_lastTick = tick;
  return Deliver(r);
}

bool OutputRecords::SendShortToCore(std::uint16_t track, std::int32_t port, std::int32_t tick,
                                    std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  std::int32_t index = 0;
  // An event for a port with no output is dropped and reported as done, so playback goes on.
  if (!PortIndex(port, index)) return true;
  core::CoreMidiEvent r;
  r.track = track;
  r.port = index;
  r.message = core::ShortMessage(status, data1, data2);
  return Hand(r, tick);
}

bool OutputRecords::SendLongToCore(std::uint16_t track, std::int32_t port, std::int32_t tick,
                                   std::uint32_t type, const std::uint8_t* data,
                                   std::uint32_t size) {
  core::CoreMidiEvent r;
  r.track = track;
  if (type == MPMETA) {
    if (size > m_chunkSize) return true;
    r.port = 0;
    r.message = core::ShortMessage(kMetaStatus);
    r.length = size;
    r.data = data;
    // A tempo the user set (fixed or scaled) holds over the song's own tempo events.
    std::uint8_t tempo[4];
    // Meta data starts with its type byte; 0x51 is tempo, followed by three bytes, high byte
    // first. 51 07 A1 20 reads as 500000 microseconds per quarter note.
    if (m_effectiveTempo && size == 4 && data[0] == 0x51) {
      const std::uint32_t songTempo = (std::uint32_t{data[1]} << 16) | (std::uint32_t{data[2]} << 8) | data[3];
      song::SetTempoEventData(m_effectiveTempo(songTempo), tempo);
      r.data = tempo;
    }
    return Hand(r, tick);
  }
  std::int32_t index = 0;
  // A chunk of 1 would make pieces of 0 bytes and the loop below would never end; a chunk of 0
  // would wrap around in the subtraction.
  if (m_chunkSize < 2 || !PortIndex(port, index)) return true;
  r.port = index;
  // A message longer than a chunk goes in pieces of chunk - 1 bytes while more than a chunk
  // remains, then the rest; every piece after the first continues the message (0xF7).
  std::uint8_t status = type == MPSYS_EX2 ? 0xF7 : 0xF0;
  std::uint32_t offset = 0;
  bool ok = true;
  // For 10 bytes and a chunk of 4 the pieces are 3, 3 and 4 bytes. They share one tick, so the
  // later ones have a wait of 0. `offset` never passes `size`, which keeps the unsigned difference
  // from wrapping.
  while (size - offset > m_chunkSize) {
    r.message = core::ShortMessage(status);
    r.length = m_chunkSize - 1;
    r.data = data + offset;
    ok = Hand(r, tick) && ok;
    offset += m_chunkSize - 1;
    status = 0xF7;
  }
  r.message = core::ShortMessage(status);
  r.length = size - offset;
  r.data = data + offset;
  return Hand(r, tick) && ok;
}

// Goes out at the last record's tick, so with no wait, and takes `tempo` as given without asking
// m_effectiveTempo.
bool OutputRecords::SendTempoToCore(std::uint32_t tempo) {
  std::uint8_t bytes[4];
  song::SetTempoEventData(tempo, bytes);
  core::CoreMidiEvent r;
  r.message = core::ShortMessage(kMetaStatus);
  r.length = 4;
  r.data = bytes;
  return Hand(r, m_lastTick);
}

bool OutputRecords::SendNoteOn(const ScheduledEvent& e, std::uint8_t status) {
  const std::uint8_t note = e.data[0];
  const std::uint8_t velocity = e.data[1];
  // In MIDI a note-on with velocity 0 is a note-off; 64 is the customary release velocity when
  // none is given.
  if (velocity == 0)
    return SendShortToCore(e.trackIndex, e.port, e.tick, 0x80 | e.channel, note, 64);
  if (e.length > 0)
    return SendTimedNote(e.trackIndex, e.port, e.tick, status, note, velocity, e.data[2], e.length);
  if (!SendShortToCore(e.trackIndex, e.port, e.tick, status, note, velocity)) return false;
  try {
    // No length is known, so the note stays listed until its MPNOTE_OFF or a flush.
    m_sounding.push_back({static_cast<std::uint8_t>(0x80 | e.channel), note, e.port, e.trackIndex});
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool OutputRecords::SendTimedNote(std::uint16_t track, std::int32_t port, std::int32_t tick,
                                  std::uint8_t status, std::uint8_t note, std::uint8_t velocity,
                                  std::uint8_t release, std::int32_t length) {
  if (!SendShortToCore(track, port, tick, status, note, velocity)) return false;
  // Counts from the tick the note really went out at. An event at 470 sent at 480 with length 120
  // ends at 600, not 590, and so keeps its full length.
  const std::int32_t at = (tick < m_lastTick ? m_lastTick : tick) + length;
  try {
    m_noteOffs.emplace(at, NoteOff{static_cast<std::uint8_t>(0x80 | (status & 0x0F)), note,
                                   release, port, track});
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Ends the timed notes due at or before `tick`. The note-offs are stamped with `tick` rather than
// their due tick, so how closely notes end depends on how finely the caller steps.
bool OutputRecords::AdvanceNoteOffs(std::int32_t tick) {
  bool ok = true;
  while (!m_noteOffs.empty() && m_noteOffs.begin()->first <= tick) {
    // Copied, because the erase destroys the entry. It is removed before sending, so a failed
    // note-off is not tried again.
    const NoteOff n = m_noteOffs.begin()->second;
    m_noteOffs.erase(m_noteOffs.begin());
    ok = SendShortToCore(n.track, n.port, tick, n.status, n.note, n.velocity) && ok;
  }
  return ok;
}

// Ends all remembered notes at once, whatever their due tick: timed ones with their own release
// velocity, the others with 64. Both lists are emptied even if a send fails.
bool OutputRecords::FlushSoundingNotes(std::int32_t tick) {
  bool ok = true;
  for (const auto& [at, n] : m_noteOffs)
    ok = SendShortToCore(n.track, n.port, tick, n.status, n.note, n.velocity) && ok;
  for (const SoundingNote& n : m_sounding)
    ok = SendShortToCore(n.track, n.port, tick, n.status, n.note, 64) && ok;
  m_noteOffs.clear();
  m_sounding.clear();
  return ok;
}

bool OutputRecords::SendPlayerEvent(const ScheduledEvent& e) {
  const std::uint8_t ch = e.channel & 0x0F;
  const auto control = [&](std::uint8_t number, std::uint8_t value) {
    return SendShortToCore(e.trackIndex, e.port, e.tick, 0xB0 | ch, number, value);
  };
  switch (e.type) {
    case MPNRPN:
    case MPRPN: {
      if (m_filter & kFilterControl) return true;
      const bool nrpn = e.type == MPNRPN;
      // The two selector controllers must precede data entry (6 and 38), which acts on the
      // parameter last selected. The chain stops at the first failure, so a value can't reach a
      // wrong parameter.
      return control(nrpn ? 99 : 101, e.data[0]) && control(nrpn ? 98 : 100, e.data[1]) &&
             control(6, e.data[2]) && control(38, e.data[3]);
    }
    case MPPATCH:
      // Bank select (0 and 32) only takes effect at the next program change, so it goes first.
      if (!(m_filter & kFilterControl) && !(control(0, e.data[0]) && control(32, e.data[1])))
        return false;
      if (m_filter & kFilterProgram) return true;
      return SendShortToCore(e.trackIndex, e.port, e.tick, 0xC0 | ch, e.data[2], 0);
    case MPSEQSHORT:  // metronome clicks: the core treats them as notes
      return SendShortToCore(e.trackIndex, e.port, e.tick, (e.data[0] == 0 ? 0x70 : 0x60) | ch,
                             e.data[1], e.data[2]);
    case MPNOTE_OFF: {
      if (m_filter & kFilterNotes) return true;
      // Removes one entry only: a note started twice without a length needs two note-offs.
      // Otherwise a later flush would end this note again.
      for (auto it = m_sounding.begin(); it != m_sounding.end(); ++it) {
        if (it->port == e.port && it->track == e.trackIndex && it->note == e.data[0]) {
          m_sounding.erase(it);
          break;
        }
      }
      return SendShortToCore(e.trackIndex, e.port, e.tick, 0x80 | ch, e.data[0], e.data[1]);
    }
    case MPNOTE_ON:
      return (m_filter & kFilterNotes) ? true : SendNoteOn(e, 0x90 | ch);
    case MPPOLY_AFTER:
      return (m_filter & kFilterPolyAfter)
                 ? true
                 : SendShortToCore(e.trackIndex, e.port, e.tick, 0xA0 | ch, e.data[0], e.data[1]);
    case MPCNTRL_CHNG:
      return (m_filter & kFilterControl) ? true : control(e.data[0], e.data[1]);
    case MPPROG_CHNG:
      return (m_filter & kFilterProgram)
                 ? true
                 : SendShortToCore(e.trackIndex, e.port, e.tick, 0xC0 | ch, e.data[0], 0);
    case MPAFTER_TOUCH:
      return (m_filter & kFilterAfter)
                 ? true
                 : SendShortToCore(e.trackIndex, e.port, e.tick, 0xD0 | ch, e.data[0], 0);
    case MPPITCH_BEND:
      return (m_filter & kFilterBend)
                 ? true
                 : SendShortToCore(e.trackIndex, e.port, e.tick, 0xE0 | ch, e.data[0], e.data[1]);
    case MPSYS_EX1:
    case MPSYS_EX2:
      if (m_filter & kFilterSysEx) return true;
      return SendLongToCore(e.trackIndex, e.port, e.tick, e.type, e.longData.data(),
                            static_cast<std::uint32_t>(e.longData.size()));
    case MPMETA:
      // The port is not looked up for meta events, so 0 will do. No filter bit applies to them.
      return SendLongToCore(e.trackIndex, 0, e.tick, MPMETA, e.longData.data(),
                            static_cast<std::uint32_t>(e.longData.size()));
    case MPSEQLONG: {
      // A note (bytes 1 to 4: note, velocity, two more, length) with a system-exclusive
      // message after the first 8 bytes of the data.
      bool ok = true;
      if (!(m_filter & kFilterSysEx) && e.longData.size() > 8)
        ok = SendLongToCore(e.trackIndex, e.port, e.tick, MPSYS_EX1, e.longData.data() + 8,
                            static_cast<std::uint32_t>(e.longData.size() - 8));
      if (!(m_filter & kFilterNotes) && e.longData.size() >= 8) {
        ScheduledEvent note;
        note.tick = e.tick;
        note.channel = ch;
        note.port = e.port;
        note.trackIndex = e.trackIndex;
        note.data[0] = e.longData[0];
        note.data[1] = e.longData[1];
        note.data[2] = e.longData[2];
        std::int32_t length = 0;
        // The length sits at bytes 4 to 7 in the machine's own byte order; memcpy avoids an
        // unaligned read.
        std::memcpy(&length, e.longData.data() + 4, sizeof length);
        note.length = length;
        // The call stands left of `&&` so that the note is still sent when the system-exclusive
        // part failed.
        ok = SendNoteOn(note, 0x90 | ch) && ok;
      }
      return ok;
    }
    default:
      return true;
  }
}

} // namespace transport
