// The output engine's pump: what the clock's tick sends. Runs with the timebase lock held and
// allocates nothing.
#include "core/CoreClock.h"
#include "core/CoreMidiOut.h"
#include "core/CoreTimebase.h"
#include "platform/midi/MidiBackend.h"

#include <cstring>

namespace core {

namespace {

// The engine's copy makes the whole scheduled output wait; the port's copy tells which port the
// open message belongs to, so that IsContinuation can let its next chunk through.
constexpr DWORD kUnfinished = 1; // engine and port: an unfinished system-exclusive message
constexpr DWORD kBusy = 2;       // engine: output held this tick; port: a long message in flight

bool IsSysEx(BYTE status) { return status == 0xF0 || status == 0xF7; }

// The sent note: out-of-range pitches move by whole octaves into 0..11 or 116..127.
BYTE Fold(LONG note) {
  while (note < 0) note += 12;
  while (note > 127) note -= 12;
  return static_cast<BYTE>(note);
}

// The thru filter bit that blocks `status` (0: never blocked).
DWORD FilterBit(BYTE status) {
  switch (status & 0xF0) {
    case 0x90: return 0x01;
    case 0xA0: return 0x04;
    case 0xB0: return 0x08;
    case 0xC0: return 0x10;
    case 0xD0: return 0x20;
    case 0xE0: return 0x40;
    case 0xF0: return 0x80;
    default: return 0;
  }
}

} // namespace

bool CoreMidiOut::SendShort(LONG port, DWORD message) {
  if (port < 0 || static_cast<std::size_t>(port) >= m_ports.size() || !m_ports[port].device) {
    return false;
  }
  midi::MidiOutput& device = *m_ports[port].device;
  return m_timed ? device.SendShortAt(message, m_dueUnits) : device.SendShort(message);
}

bool CoreMidiOut::SendLong(Port& port, BYTE status, const BYTE* data, DWORD length) {
  // A 0xF0 record holds its data without the leading 0xF0, which is added here; a 0xF7 record goes
  // out byte for byte and may fill the whole buffer.
  const std::size_t prefix = status == 0xF0 ? 1 : 0;
  if (!port.device || length + prefix > m_bufferBytes || (length > 0 && data == nullptr)) {
    return false;
  }
  port.flags |= kBusy;
  port.sendBuffer[0] = 0xF0;
  if (length > 0) std::memcpy(port.sendBuffer.get() + prefix, data, length);
  const bool sent = m_timed ? port.device->SendLongAt(port.sendBuffer.get(), length + prefix, m_dueUnits)
                            : port.device->SendLong(port.sendBuffer.get(), length + prefix);
  // The device copies the bytes before it returns, so the port is free again at once.
  port.flags &= ~kBusy;
  return sent;
}

bool CoreMidiOut::IsContinuation(const CoreMidiEvent& event) const {
  // The next chunk of the unfinished message on its own port: it must go out, since it is what
  // the held output waits for.
  return StatusOf(event.message) == 0xF7 && (m_flags & kUnfinished) && event.port >= 0 &&
         static_cast<std::size_t>(event.port) < m_ports.size() &&
         m_ports[event.port].device && m_ports[event.port].flags == kUnfinished;
}

bool CoreMidiOut::Blocked(const CoreMidiEvent& event) const {
  // The index is used unchecked: the caller must have found the port open first, as HeldPass does.
  const Port& port = m_ports[event.port];
  return ((m_flags & kUnfinished) || (port.flags & (kUnfinished | kBusy))) &&
         !IsContinuation(event);
}

void CoreMidiOut::SendSysEx(const CoreMidiEvent& event) {
  if (event.port < 0 || static_cast<std::size_t>(event.port) >= m_ports.size()) return;
  Port& port = m_ports[event.port];
  // A failed send leaves the flags alone, so a hold already begun lasts until a later chunk, the
  // time-out or a stop ends it.
  if (!SendLong(port, StatusOf(event.message), event.data, event.length)) return;
  // An empty record counts as unfinished too, since it has no closing 0xF7. Each further chunk
  // without one restarts the send interval.
  if (event.length > 0 && event.data[event.length - 1] == 0xF7) {
    m_flags &= ~kUnfinished;
    port.flags &= ~kUnfinished;
  } else {
    m_flags |= kUnfinished;
    port.flags |= kUnfinished;
    m_lastUnfinishedMs = m_clock.NowMs();
  }
}

void CoreMidiOut::NoteOff(const SoundingNote& note) {
  if (static_cast<std::size_t>(note.port) < m_ports.size()) {
    // The transposition is the one stored at note-on, so changing it while the note sounds still
    // releases the pitch that was sent.
    SendShort(note.port, ShortMessage(static_cast<BYTE>(0x80 | note.channel),
                                      Fold(note.note + note.transpose), 0));
  }
}

void CoreMidiOut::PlayNote(const CoreMidiEvent& event) {
  const BYTE status = StatusOf(event.message);
  const BYTE channel = status & 0x0F;
  const BYTE note = Data1Of(event.message);
  const BYTE velocity = Data2Of(event.message);
  const BYTE kind = status & 0xF0;
  // Statuses 0x90 and 0x70 both start a note, and both are sent as 0x90. Velocity 0, or another
  // status in 0x60 to 0x9F, is a note-off.
  if ((kind == 0x90 || kind == 0x70) && velocity > 0) {
    if (event.track < 0 || static_cast<std::size_t>(event.track) >= m_trackCount ||
        event.port < 0 || static_cast<std::size_t>(event.port) >= m_ports.size()) {
      return;
    }
    // The high half of the track word is a signed transposition, and 128 there switches off the
    // master transposition too. With -2 on the track and 5 on the master, note 60 goes out as 63.
    const auto trackTranspose = static_cast<std::int16_t>(m_tracks[event.track] >> 16);
    const LONG applied = trackTranspose == 128 ? 0 : m_masterTranspose.load() + trackTranspose;
    // A note the table can't take isn't sent, because no later note-off could find it.
    if (!m_notes.Add({event.port, event.track, applied, channel, note})) return;
    SendShort(event.port,
              ShortMessage(static_cast<BYTE>(0x90 | channel), Fold(note + applied), velocity));
    return;
  }
  SoundingNote sounding;
  // The release goes to the port kept in the table, not to the event's; a note-off with no
  // sounding partner sends nothing.
  if (m_notes.TakeOldest(event.track, channel, note, sounding)) NoteOff(sounding);
}

void CoreMidiOut::ReleaseTrackNotes(LONG track) {
  m_notes.TakeAll(track, [this](const SoundingNote& note) { NoteOff(note); });
}

void CoreMidiOut::AllNotesOff() {
  m_notes.TakeAll(-1, [this](const SoundingNote& note) { NoteOff(note); });
}

void CoreMidiOut::HandleCommand(const CoreMidiEvent& event, bool& endPass) {
  switch (StatusOf(event.message)) {
    case 0x01:
      m_timebase.SetRecordMarker(true);
      break;
    case 0x02:
      m_timebase.SetRecordMarker(false);
      break;
    case 0x20:
      m_timebase.Go();
      break;
    case 0x21: {
      // The reference time: low 32 bits in the length, high 32 bits in the data pointer.
      const auto high = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(event.data));
      m_timebase.Anchor(static_cast<std::int64_t>((std::uint64_t{high} << 32) | event.length));
      break;
    }
    case 0x22:
      endPass = true;
      break;
    default:
      break;
  }
}

// One call stands for one musical tick. Records with no wait left are all handled at once; the
// first one still waiting is counted down and ends the pass. With waits 0, 0, 2, the first pass
// plays two records, the second only counts, and the third plays the last.
void CoreMidiOut::TickPass() {
  m_flags &= ~kBusy;
  // Held records are older than those in the queue, so they go first; if they can't, the flag
  // makes the new ones line up behind them.
  if (!HeldPass()) m_flags |= kBusy;
  CoreQueue& queue = *m_queues.scheduled;
  while (QueueRecord* record = queue.Front()) {
    CoreMidiEvent& event = record->event;
    if (event.wait != 0) {
      --event.wait;
      m_timebase.AdvanceSongTick();
      return;
    }
    m_timebase.SetSongTicks(event.time);
    if (event.track < 0 || static_cast<std::size_t>(event.track) >= m_trackCount ||
        (m_tracks[event.track] & 1)) {
      queue.ReleaseFront();
      continue;
    }
    const bool portOpen = event.port >= 0 &&
                          static_cast<std::size_t>(event.port) < m_ports.size() &&
                          m_ports[event.port].device;
    if (portOpen && (m_ports[event.port].flags & (kUnfinished | kBusy)) && !IsContinuation(event)) {
      // One busy port holds back channel messages for the other ports too, for the rest of this
      // pass, so that the order across ports is kept.
      m_flags |= kBusy;
    }
    const BYTE status = StatusOf(event.message);
    if (status >= 0xA0 && status <= 0xEF) {
      if (m_flags & (kUnfinished | kBusy)) {
        // Holding takes the record from the front of the queue, so the count of ticks goes on
        // while the output waits.
        queue.HoldFront();
      } else {
        SendShort(event.port, event.message);
        queue.ReleaseFront();
      }
    } else if (status == 0xFF) {
      if (event.length == 4 && event.data && event.data[0] == 0x51) {
        // Three bytes, highest first, in microseconds per quarter note: 07 A1 20 is 500000, or 120
        // beats a minute.
        m_timebase.SetTempoLocked(static_cast<LONG>((DWORD{event.data[1]} << 16) |
                                                    (DWORD{event.data[2]} << 8) | event.data[3]));
      }
      queue.ReleaseFront();
    } else if (status >= 0x60 && status <= 0x9F) {
      if ((m_tracks[event.track] & 2) == 0 && m_timebase.RunningOrArmed()) {
        if (m_flags & (kUnfinished | kBusy)) {
          queue.HoldFront();
        } else {
          PlayNote(event);
          queue.ReleaseFront();
        }
      } else {
        queue.ReleaseFront();
      }
    } else if (IsSysEx(status)) {
      // The next chunk of the unfinished message goes out even while records wait in the
      // held list: they wait for it.
      const bool waits = !IsContinuation(event) && (m_flags & (kUnfinished | kBusy));
      if (waits) {
        queue.HoldFront();
      } else {
        SendSysEx(event);
        queue.ReleaseFront();
      }
    } else {
      bool endPass = false;
      HandleCommand(event, endPass);
      // Released before the stop, since StopFromQueue can reach StopAction, which drains this same
      // queue.
      queue.ReleaseFront();
      if (endPass) {
        m_timebase.StopFromQueue();
        return;
      }
    }
  }
}

// Stops at the first blocked record, even if later ones are for free ports. The timebase also
// calls it after its last tick pass, so held output moves when no musical tick falls due.
bool CoreMidiOut::HeldPass() {
  CoreQueue& queue = *m_queues.scheduled;
  while (QueueRecord* record = queue.HeldFront()) {
    const CoreMidiEvent& event = record->event;
    const bool portOpen = event.port >= 0 &&
                          static_cast<std::size_t>(event.port) < m_ports.size() &&
                          m_ports[event.port].device;
    if (portOpen) {
      if (Blocked(event)) return false;
      const BYTE status = StatusOf(event.message);
      if (status >= 0x60 && status <= 0x9F) {
        PlayNote(event);
      } else if (status >= 0xA0 && status <= 0xEF) {
        SendShort(event.port, event.message);
      } else if (IsSysEx(status)) {
        SendSysEx(event);
      }
    }
    queue.ReleaseHeldFront();
  }
  return true;
}

void CoreMidiOut::ThruPass() {
  CoreQueue& queue = *m_queues.thru;
  const LONG index = m_thruPortIndex.load(std::memory_order_relaxed);
  if (index < 0 || static_cast<std::size_t>(index) >= m_ports.size() || !m_ports[index].device) {
    // Input that arrived with no thru port open is thrown away rather than echoed late.
    queue.Drain();
    return;
  }
  Port& port = m_ports[index];
  while (QueueRecord* record = queue.Front()) {
    const CoreMidiEvent& event = record->event;
    const BYTE status = StatusOf(event.message);
    if ((m_thruFilter & FilterBit(status)) == 0) {
      if (IsSysEx(status)) {
        if (port.flags & (kUnfinished | kBusy)) return;
        SendLong(port, status, event.data, event.length);
      } else if (status >= 0x80 && status < 0xF0) {
        DWORD message = event.message;
        if (m_thruChannel >= 0) message = (message & ~DWORD{0x0F}) | static_cast<DWORD>(m_thruChannel);
        port.device->SendShort(message);
      }
    }
    queue.ReleaseFront();
  }
}

// Records go out as given, without transposition or an entry in the note table; StopAction
// silences such notes through its controllers.
void CoreMidiOut::UntimedPass() {
  CoreQueue& queue = *m_queues.immediate;
  if (m_ports.empty()) {
    queue.Drain();
    return;
  }
  while (QueueRecord* record = queue.Front()) {
    const CoreMidiEvent& event = record->event;
    if (event.port >= 0 && static_cast<std::size_t>(event.port) < m_ports.size() &&
        m_ports[event.port].device) {
      Port& port = m_ports[event.port];
      const BYTE status = StatusOf(event.message);
      if (IsSysEx(status)) {
        if (port.flags & (kUnfinished | kBusy)) return;
        SendLong(port, status, event.data, event.length);
      } else if (status >= 0x80 && status <= 0xEF) {
        port.device->SendShort(event.message);
      }
    }
    queue.ReleaseFront();
  }
}

void CoreMidiOut::SysExTimeoutCheck() {
  if ((m_flags & kUnfinished) == 0) return;
  // The unsigned difference stays right when the millisecond count wraps: from 0xFFFFFFF0 to 0x10
  // is 32.
  if (m_clock.NowMs() - m_lastUnfinishedMs <= m_sysExIntervalMs) return;
  m_flags &= ~kUnfinished;
  for (Port& port : m_ports) port.flags &= ~kUnfinished;
}

void CoreMidiOut::StopAction() {
  // Draining first keeps queued note-ons from starting after the note-offs below.
  m_queues.scheduled->Drain();
  m_flags &= ~kUnfinished;
  for (Port& port : m_ports) port.flags &= ~kUnfinished;
  AllNotesOff();
  // Controller 123 ends notes the table doesn't know, such as thru and untimed ones; 64 with value
  // 0 lifts the sustain pedal.
  for (BYTE controller : {BYTE{123}, BYTE{64}}) {
    for (Port& port : m_ports) {
      if (!port.device) continue;
      for (BYTE channel = 0; channel < 16; ++channel) {
        port.device->SendShort(ShortMessage(static_cast<BYTE>(0xB0 | channel), controller, 0));
      }
    }
  }
}

void CoreMidiOut::SendSyncShort(DWORD message) { SendShort(m_syncPort, message); }

void CoreMidiOut::SendSyncLong(const BYTE* data, std::size_t length) {
  if (m_syncPort < 0 || static_cast<std::size_t>(m_syncPort) >= m_ports.size()) return;
  // The timebase's messages already begin with 0xF0, so 0xF7 is passed to keep SendLong from
  // adding another.
  SendLong(m_ports[m_syncPort], 0xF7, data, static_cast<DWORD>(length));
}

} // namespace core
