/*
 * Turns song events into MIDI bytes on the shared queue; Flush then hands them to the core.
 * SendEvent applies the filter and picks the message, QueueLong splits long data, and note events
 * are also counted so that SilenceHeldNotes can end them. Sequences that must stay together hold
 * the queue's section while inner calls take it again, so the section has to be re-entrant.
 */
#include "engine/midi/HostMidiOutput.h"

#include "platform/com/TaskMemory.h"

#include <cstring>
#include <new>

namespace hostmidi {
namespace {

constexpr BYTE kControlChange = 0xB0;

} // namespace

void HostMidiOutput::QueueShort(LONG port, BYTE status, BYTE data1, BYTE data2) {
  core::CoreMidiEvent entry;
  entry.port = port;
  entry.message = core::ShortMessage(status, data1 & 0x7F, data2 & 0x7F);
  try {
    m_queue.Add(entry);
  } catch (const std::bad_alloc&) {
    // A message that cannot be queued is dropped.
  }
}

void HostMidiOutput::QueueChunk(LONG port, BYTE status, const BYTE* data, std::uint32_t length) {
  // At least one byte is requested, so a null result means out of memory even for empty data.
  auto* copy = static_cast<BYTE*>(CoTaskMemAlloc(length ? length : 1));
  if (copy == nullptr) return;
  if (length) std::memcpy(copy, data, length);
  core::CoreMidiEvent entry;
  entry.port = port;
  entry.message = status;
  entry.length = length;
  entry.data = copy;
  try {
    m_queue.Add(entry);
  } catch (const std::bad_alloc&) {
    // Without an entry in the queue the copy still belongs to this method.
    CoTaskMemFree(copy);
  }
}

bool HostMidiOutput::QueueLong(LONG port, BYTE status, const BYTE* data, std::uint32_t length) {
  const std::uint32_t chunkSize = m_chunkSize.load();
  if (length < chunkSize) {
    QueueChunk(port, status, data, length);
    return true;
  }
  // With a chunk size of 1 the piece below would be 0 bytes and the loop would not advance.
  if (status != 0xF0 || chunkSize <= 1) return false;
  // The pieces belong together: nothing else may come between them.
  sys::CriticalSectionLock lock(m_queue.GetSection());
  // With chunk size 4096, 10000 bytes go out as 0xF0 with 4095, 0xF7 with 4095 and 0xF7 with 1810.
  // The last piece holds at least one byte.
  const std::uint32_t piece = chunkSize - 1;
  QueueChunk(port, 0xF0, data, piece);
  std::uint32_t offset = piece;
  while (length - offset > chunkSize) {
    QueueChunk(port, 0xF7, data + offset, piece);
    offset += piece;
  }
  QueueChunk(port, 0xF7, data + offset, length - offset);
  return true;
}

void HostMidiOutput::CountNote(BYTE status, std::uint32_t channel, BYTE note, BYTE velocity) {
  sys::CriticalSectionLock lock(m_queue.GetSection());
  const std::uint32_t key = (channel & 0x0F) * 256 + (note & 0x7F);
  // Note-on with velocity 0 is MIDI's other form of note-off and lowers the count.
  const bool on = (status & 0xF0) == 0x90 && velocity > 0;
  try {
    if (on) {
      ++m_held[key];
      return;
    }
  } catch (const std::bad_alloc&) {
    return;
  }
  auto it = m_held.find(key);
  // An end without a counted start is ignored, so a count cannot wrap below zero.
  if (it == m_held.end()) return;
  if (--it->second == 0) m_held.erase(it);
}

std::uint32_t HostMidiOutput::HeldCount(std::uint32_t channel, BYTE note) const {
  sys::CriticalSectionLock lock(m_queue.GetSection());
  auto it = m_held.find((channel & 0x0F) * 256 + (note & 0x7F));
  return it == m_held.end() ? 0 : it->second;
}

void HostMidiOutput::SilenceHeldNotes(LONG port, ICoreMain* core) {
  {
    sys::CriticalSectionLock lock(m_queue.GetSection());
    // Key 572 is channel 2, note 60: 572 >> 8 gives status 0x92 and the low byte gives 60.
    // QueueShort leaves m_held alone, so the loop may walk it.
    for (const auto& [key, count] : m_held)
      for (std::uint32_t i = 0; i < count; ++i)
        QueueShort(port, static_cast<BYTE>(0x90 | (key >> 8)), static_cast<BYTE>(key & 0xFF), 0);
    m_held.clear();
  }
  if (core) Flush(core);
}

void HostMidiOutput::SendEvent(const song::SongEventData& e, LONG port, std::uint32_t channel,
                               std::uint32_t filter) {
  const BYTE ch = static_cast<BYTE>(channel & 0x0F);
  const BYTE cc = kControlChange | ch;
  const auto* d = e.data;
  const bool controllers = !(filter & kFilterControllers);
  switch (e.type) {
    case MPNRPN:
    case MPRPN:
      if (!controllers) return;
      {
        const bool rpn = e.type == MPRPN;
        // Another thread's 101 or 99 between these messages would send the value to a different
        // parameter.
        sys::CriticalSectionLock lock(m_queue.GetSection());
        QueueShort(port, cc, rpn ? 101 : 99, d[0]);
        QueueShort(port, cc, rpn ? 100 : 98, d[1]);
        QueueShort(port, cc, 6, d[2]);
        QueueShort(port, cc, 38, d[3]);
      }
      return;
    case MPPATCH: {
      sys::CriticalSectionLock lock(m_queue.GetSection());
      if (controllers) {
        QueueShort(port, cc, 0, d[0]);
        QueueShort(port, cc, 32, d[1]);
      }
      if (!(filter & kFilterProgram)) QueueShort(port, 0xC0 | ch, d[2], 0);
      return;
    }
    case MPNOTE_OFF:
    case MPNOTE_ON: {
      if (filter & kFilterNotes) return;
      const BYTE status = (e.type == MPNOTE_ON ? 0x90 : 0x80) | ch;
      // One lock covers queueing and counting, so SilenceHeldNotes cannot run between them and
      // miss the note.
      sys::CriticalSectionLock lock(m_queue.GetSection());
      QueueShort(port, status, d[0], d[1]);
      CountNote(status, ch, d[0], d[1]);
      return;
    }
    case MPPOLY_AFTER:
      if (!(filter & kFilterPolyAftertouch)) QueueShort(port, 0xA0 | ch, d[0], d[1]);
      return;
    case MPCNTRL_CHNG:
      if (controllers) QueueShort(port, cc, d[0], d[1]);
      return;
    case MPPROG_CHNG:
      if (!(filter & kFilterProgram)) QueueShort(port, 0xC0 | ch, d[0], 0);
      return;
    case MPAFTER_TOUCH:
      if (!(filter & kFilterChannelPressure)) QueueShort(port, 0xD0 | ch, d[0], 0);
      return;
    case MPPITCH_BEND:
      if (!(filter & kFilterPitchBend)) QueueShort(port, 0xE0 | ch, d[0], d[1]);
      return;
    case MPSYS_EX1:
      if (!(filter & kFilterSysEx) && e.longData) QueueLong(port, 0xF0, e.longData, e.longSize);
      return;
    default:
      return;
  }
}

} // namespace hostmidi
