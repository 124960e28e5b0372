// The output engine: ports, queues, settings and the track table.
#include "core/CoreMidiOut.h"

#include "core/CoreTimebase.h"
#include "platform/midi/MidiSystem.h"

#include <new>

namespace core {

// The port table starts empty, so OpenPort fails until SetPortCount has made slots. All three
// queues begin with the same shape.
CoreMidiOut::CoreMidiOut(CoreTimebase& timebase, midi::MidiSystem& midi, CoreClock& clock,
                         std::size_t records, std::size_t bufferBytes, std::size_t buffers,
                         DWORD sysExIntervalMs)
    : m_timebase(timebase),
      m_midi(midi),
      m_clock(clock),
      m_bufferBytes(bufferBytes),
      m_sysExIntervalMs(sysExIntervalMs) {
  m_queues.scheduled = std::make_unique<CoreQueue>(records, buffers, bufferBytes);
  m_queues.immediate = std::make_unique<CoreQueue>(records, buffers, bufferBytes);
  m_queues.thru = std::make_unique<CoreQueue>(records, buffers, bufferBytes);
}

CoreMidiOut::~CoreMidiOut() {
  auto lock = m_timebase.Exclude();
  for (LONG i = 0; i < static_cast<LONG>(m_ports.size()); ++i) ClosePortAt(i);
}

// --- ports ---

bool CoreMidiOut::AnyPortOpen() const {
  for (const Port& port : m_ports) {
    if (port.device) return true;
  }
  return false;
}

LONG CoreMidiOut::PortCount() {
  auto lock = m_timebase.Exclude();
  return static_cast<LONG>(m_ports.size());
}

// The caller must hold the timebase lock. The device is destroyed before the send buffer, so it
// cannot outlive memory it may be sending from. Sync and thru selections that name this port are
// cleared, and since OpenPort comes through here too, they must be set again after a port is
// reopened.
void CoreMidiOut::ClosePortAt(LONG index) {
  Port& port = m_ports[index];
  port.device.reset();
  port.sendBuffer.reset();
  port.flags = 0;
  if (m_syncPort == index) m_syncPort = -1;
  if (m_thruPortIndex.load() == index) m_thruPortIndex.store(-1);
}

bool CoreMidiOut::SetPortCount(LONG count) {
  if (count < 0 || static_cast<std::size_t>(count) > m_midi.OutputCount()) return false;
  auto lock = m_timebase.Exclude();
  for (LONG i = 0; i < static_cast<LONG>(m_ports.size()); ++i) ClosePortAt(i);
  // Clearing before resizing gives every slot a fresh state. A plain resize would keep the old
  // Port objects.
  m_ports.clear();
  m_ports.resize(static_cast<std::size_t>(count));
  return true;
}

bool CoreMidiOut::OpenPort(LONG index) {
  if (index < 0) return false;
  {
    auto lock = m_timebase.Exclude();
    if (static_cast<std::size_t>(index) >= m_ports.size()) return false;
    ClosePortAt(index);
  }
  // The device opens without the lock, so the clock runs on meanwhile.
  std::unique_ptr<midi::MidiOutput> device = m_midi.OpenOutput(static_cast<std::size_t>(index));
  if (!device) return false;
  auto lock = m_timebase.Exclude();
  // The table may have changed while the lock was released, so the index is checked again. If it
  // no longer fits, the new device is dropped.
  if (static_cast<std::size_t>(index) >= m_ports.size()) return false;
  std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[m_bufferBytes + 1]);
  if (!buffer) return false;
  // Another call may have filled the slot in the meantime, so it is closed once more before the
  // new device moves in.
  ClosePortAt(index);
  m_ports[index].device = std::move(device);
  m_ports[index].sendBuffer = std::move(buffer);
  return true;
}

bool CoreMidiOut::ClosePort(LONG index) {
  auto lock = m_timebase.Exclude();
  if (index < 0 || static_cast<std::size_t>(index) >= m_ports.size()) return false;
  ClosePortAt(index);
  return true;
}

// --- settings and selections ---

void CoreMidiOut::GetSettings(CoreMidiSettings& settings) {
  auto lock = m_timebase.Exclude();
  settings.scheduledRecords = static_cast<LONG>(m_queues.scheduled->RecordCount());
  settings.scheduledBuffers = static_cast<LONG>(m_queues.scheduled->BufferCount());
  settings.immediateRecords = static_cast<LONG>(m_queues.immediate->RecordCount());
  settings.immediateBuffers = static_cast<LONG>(m_queues.immediate->BufferCount());
  settings.thruRecords = static_cast<LONG>(m_queues.thru->RecordCount());
  settings.thruBuffers = static_cast<LONG>(m_queues.thru->BufferCount());
  settings.outputBufferBytes = static_cast<LONG>(m_bufferBytes);
}

namespace {

// Replaces `queue` by a new empty one when its shape changes; false when it cannot be made.
bool Rebuild(std::unique_ptr<CoreQueue>& queue, std::mutex& producers, LONG records, LONG buffers,
             std::size_t bufferBytes) {
  // At least one record is required, while zero data buffers are allowed. An unchanged shape
  // returns early and so keeps the records that are waiting; a changed one discards them.
  if (records <= 0 || buffers < 0) return false;
  if (queue->RecordCount() == static_cast<std::size_t>(records) &&
      queue->BufferCount() == static_cast<std::size_t>(buffers) &&
      queue->BufferBytes() == bufferBytes) {
    return true;
  }
  try {
    // Allocation comes before the swap, so a failure leaves the old queue working. The producers'
    // lock covers only the exchange, and the consumer is kept out by the timebase lock that the
    // callers hold.
    auto made = std::make_unique<CoreQueue>(records, buffers, bufferBytes);
    std::lock_guard lock(producers);
    queue = std::move(made);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

} // namespace

bool CoreMidiOut::SetSettings(const CoreMidiSettings& settings) {
  auto lock = m_timebase.Exclude();
  bool ok = true;
  std::size_t bytes = m_bufferBytes;
  // The byte size can change only while no port is open, because an open port's send buffer was
  // allocated for the old size. A refusal makes the result false, but the record and buffer counts
  // are still applied.
  if (settings.outputBufferBytes != static_cast<LONG>(m_bufferBytes)) {
    if (settings.outputBufferBytes > 0 && !AnyPortOpen()) {
      bytes = static_cast<std::size_t>(settings.outputBufferBytes);
    } else {
      ok = false;
    }
  }
  // `&=` does not short-circuit, so each queue gets its new shape even if an earlier one failed.
  ok &= Rebuild(m_queues.scheduled, m_scheduleProducers, settings.scheduledRecords,
                settings.scheduledBuffers, bytes);
  ok &= Rebuild(m_queues.immediate, m_immediateProducers, settings.immediateRecords,
                settings.immediateBuffers, bytes);
  ok &= Rebuild(m_queues.thru, m_thruProducers, settings.thruRecords, settings.thruBuffers, bytes);
  // The common size moves only when all three queues have it, so it can stay at the old value
  // after a partial failure.
  if (m_queues.scheduled->BufferBytes() == bytes && m_queues.immediate->BufferBytes() == bytes &&
      m_queues.thru->BufferBytes() == bytes) {
    m_bufferBytes = bytes;
  }
  return ok;
}

bool CoreMidiOut::SetSysExOutput(LONG bufferBytes, LONG intervalMs) {
  auto lock = m_timebase.Exclude();
  // A negative interval keeps the present one. A valid interval is stored even if the buffer size
  // is then refused.
  if (intervalMs >= 0) m_sysExIntervalMs = static_cast<DWORD>(intervalMs);
  if (bufferBytes == static_cast<LONG>(m_bufferBytes)) return true;
  if (bufferBytes <= 0 || AnyPortOpen()) return false;
  const auto bytes = static_cast<std::size_t>(bufferBytes);
  // Here `&&` stops at the first queue that cannot be rebuilt. The current counts are passed back
  // in, so only the byte size changes.
  const bool ok =
      Rebuild(m_queues.scheduled, m_scheduleProducers,
              static_cast<LONG>(m_queues.scheduled->RecordCount()),
              static_cast<LONG>(m_queues.scheduled->BufferCount()), bytes) &&
      Rebuild(m_queues.immediate, m_immediateProducers,
              static_cast<LONG>(m_queues.immediate->RecordCount()),
              static_cast<LONG>(m_queues.immediate->BufferCount()), bytes) &&
      Rebuild(m_queues.thru, m_thruProducers, static_cast<LONG>(m_queues.thru->RecordCount()),
              static_cast<LONG>(m_queues.thru->BufferCount()), bytes);
  if (ok) m_bufferBytes = bytes;
  return ok;
}

void CoreMidiOut::GetThru(CoreThruSelection& selection) {
  auto lock = m_timebase.Exclude();
  selection.port = m_thruPortIndex.load();
  selection.channel = m_thruChannel;
  selection.excludedChannel = m_excludedChannel.load();
  selection.filter = m_thruFilter;
}

bool CoreMidiOut::SetThru(const CoreThruSelection& selection) {
  auto lock = m_timebase.Exclude();
  // A channel outside 0 to 15 becomes -1, but the excluded channel is stored as given.
  // CoreMidiIn::OnShort compares it with a value from 0 to 15, so any other number excludes
  // nothing.
  m_thruChannel = selection.channel >= 0 && selection.channel <= 15 ? selection.channel : -1;
  m_excludedChannel.store(selection.excludedChannel);
  m_thruFilter = selection.filter;
  const bool valid =
      selection.port >= 0 && static_cast<std::size_t>(selection.port) < m_ports.size();
  // An invalid port switches the thru port to -1, yet the channel, exclusion and filter from the
  // same call stay in force.
  m_thruPortIndex.store(valid ? selection.port : -1);
  return valid || selection.port == -1;
}

// Takes no lock itself: the caller must hold the timebase lock, as CoreEngines::SetSyncSettings
// does for its whole group of changes.
bool CoreMidiOut::SetSyncPortLocked(LONG index) {
  const bool valid = index >= 0 && static_cast<std::size_t>(index) < m_ports.size();
  m_syncPort = valid ? index : -1;
  return valid || index == -1;
}

// --- queues ---

namespace {

// Appends for one producer at a time (the queue is read under the producers' lock, since a
// rebuild swaps it under that lock); the "with data" forms keep only the status byte.
bool Enqueue(const std::unique_ptr<CoreQueue>& queue, std::mutex& producers,
             const CoreMidiEvent& event, bool withData) {
  std::lock_guard lock(producers);
  if (!withData) return queue->Add(event);
  CoreMidiEvent copy = event;
  // The caller's event is const, so the mask works on a copy: message 0x00057FF0 is queued as
  // 0xF0.
  copy.message &= 0xFF;
  return queue->AddWithData(copy);
}

} // namespace

// Takes only the producers' lock, not the timebase lock, so a caller can queue events without
// waiting for whoever holds the latter.
bool CoreMidiOut::Schedule(const CoreMidiEvent& event, bool withData) {
  return Enqueue(m_queues.scheduled, m_scheduleProducers, event, withData);
}

bool CoreMidiOut::SendImmediate(const CoreMidiEvent& event, bool withData) {
  return Enqueue(m_queues.immediate, m_immediateProducers, event, withData);
}

bool CoreMidiOut::FlushSchedule() {
  auto lock = m_timebase.Exclude();
  // The timebase lock keeps the consuming side out during the drain. Producers are not blocked, so
  // an event queued at the same time may survive the flush.
  m_queues.scheduled->Drain();
  return true;
}

bool CoreMidiOut::FlushImmediate() {
  auto lock = m_timebase.Exclude();
  m_queues.immediate->Drain();
  return true;
}

void CoreMidiOut::FeedThru(const CoreMidiEvent& event) {
  std::lock_guard lock(m_thruProducers);
  const BYTE status = StatusOf(event.message);
  // Only system-exclusive blocks carry bytes behind `data`, so they alone take the form with data.
  // The results are ignored: a message the queue refuses is lost to thru.
  if (status == 0xF0 || status == 0xF7) {
    m_queues.thru->AddWithData(event);
  } else {
    m_queues.thru->Add(event);
  }
}

// --- the track table ---

bool CoreMidiOut::ResizeTracks(std::size_t capacity) {
  // The trailing () zeroes the new words, so tracks beyond the copied ones start with no state
  // bits and no transpose.
  std::unique_ptr<DWORD[]> table(new (std::nothrow) DWORD[capacity]());
  if (!table) {
    // On failure the old table goes as well and both counts fall to 0, so the counts never cover
    // words that are not there.
    m_tracks.reset();
    m_trackCapacity = m_trackCount = 0;
    return false;
  }
  for (std::size_t i = 0; i < m_trackCount && i < capacity; ++i) table[i] = m_tracks[i];
  m_tracks = std::move(table);
  m_trackCapacity = capacity;
  if (m_trackCount > capacity) m_trackCount = capacity;
  return true;
}

bool CoreMidiOut::SetTrackStates(LONG count, const DWORD* words) {
  if (count < 0 || (count > 0 && words == nullptr)) return false;
  auto lock = m_timebase.Exclude();
  const auto newCount = static_cast<std::size_t>(count);
  // Capacity grows in steps of 128 and always past the count: 300 tracks give (300 / 128 + 1) *
  // 128 = 384, and 128 give 256.
  if (newCount > m_trackCapacity && !ResizeTracks((newCount / 128 + 1) * 128)) return false;
  if (newCount < m_trackCount) {
    // Tracks about to disappear release their notes first, while their entries still exist.
    for (std::size_t t = m_trackCount; t-- > newCount;) ReleaseTrackNotes(static_cast<LONG>(t));
    // The table shrinks only when more than 256 words would be spare, so small changes do not
    // reallocate. With capacity 512, a count of 100 passes (356 < 512) and leads to (228 / 128 +
    // 1) * 128 = 256 words.
    if (newCount + 256 < m_trackCapacity) {
      // The count is lowered before the resize, so only the surviving words are copied.
      m_trackCount = newCount;
      if (!ResizeTracks(((newCount + 128) / 128 + 1) * 128)) return false;
    }
  }
  for (std::size_t i = 0; i < newCount; ++i) {
    m_tracks[i] = words[i];
    // Either of the two lowest state bits makes the track release its notes, on every call and not
    // only when the bit changes.
    if (words[i] & 3) ReleaseTrackNotes(static_cast<LONG>(i));
  }
  m_trackCount = newCount;
  return true;
}

bool CoreMidiOut::SetTrackState(LONG track, LONG state) {
  auto lock = m_timebase.Exclude();
  if (track < 0 || static_cast<std::size_t>(track) >= m_trackCount) return false;
  // The low half holds the state and the high half the transpose, which is kept: 0x00050000 with
  // state 1 becomes 0x00050001.
  m_tracks[track] = (m_tracks[track] & 0xFFFF0000u) | (static_cast<DWORD>(state) & 0xFFFFu);
  if (state & 3) ReleaseTrackNotes(track);
  return true;
}

bool CoreMidiOut::SetTrackTranspose(LONG track, LONG semitones) {
  auto lock = m_timebase.Exclude();
  if (track < 0 || static_cast<std::size_t>(track) >= m_trackCount) return false;
  // Values outside -127 to 127 are all stored as 128, which no valid transpose can equal. The
  // 16-bit cast keeps the sign within the high half: -1 gives 0xFFFF0000 and 200 gives 0x00800000,
  // each with the state bits added.
  const LONG stored = semitones >= -127 && semitones <= 127 ? semitones : 128;
  m_tracks[track] = (m_tracks[track] & 0xFFFFu) |
                    (static_cast<DWORD>(static_cast<std::uint16_t>(stored)) << 16);
  return true;
}

} // namespace core
