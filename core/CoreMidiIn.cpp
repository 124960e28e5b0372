/*
 * Turns device callbacks into queue records for a polling reader. A short message may first drive
 * the timebase and the thru queue, then it is stamped with song and free ticks and appended. Long
 * data takes the same path, and its receive buffer goes into a ring from which RecycleStep gives
 * it back to its device. Records posted by the clock wait in a second ring until a callback or
 * FlushPosts drains it. The callback lock guards appending, the reader lock guards polling, and
 * replacing the queue needs both.
 */
#include "core/CoreMidiIn.h"

#include "core/CoreMidiOut.h"
#include "core/CoreTimebase.h"
#include "platform/midi/MidiSystem.h"

#include <algorithm>
#include <new>

namespace core {

CoreMidiIn::CoreMidiIn(CoreTimebase& timebase, CoreMidiOut& out, midi::MidiSystem& midi,
                       std::size_t records, std::size_t bufferBytes, std::size_t buffers)
    : m_timebase(timebase),
      m_out(out),
      m_midi(midi),
      m_bufferBytes(bufferBytes),
      m_queue(std::make_unique<CoreQueue>(records, buffers, bufferBytes)) {
  m_ports.resize(m_midi.InputCount());
  m_portCount.store(static_cast<LONG>(m_ports.size()));
}

CoreMidiIn::~CoreMidiIn() {
  sys::CriticalSectionLock lock(m_coreLock);
  for (LONG i = 0; i < static_cast<LONG>(m_ports.size()); ++i) ClosePortLocked(i);
}

// The pool holds about 1 MiB per port whatever the buffer size: 4096 bytes give 1048576 / 4096 =
// 256 buffers, 65536 give 16, and from 262144 upwards the minimum of 4 applies. Zero is answered
// first because it would divide by zero.
std::size_t CoreMidiIn::ReceiveBufferCount(std::size_t bufferBytes) {
  if (bufferBytes == 0) return 4;
  return std::max<std::size_t>(128 * 8192 / bufferBytes, 4);
}

bool CoreMidiIn::AnyPortOpen() const {
  return std::any_of(m_ports.begin(), m_ports.end(), [](const auto& port) { return port != nullptr; });
}

// --- ports ---

bool CoreMidiIn::SetPortCount(LONG count) {
  if (count < 0 || static_cast<std::size_t>(count) > m_midi.InputCount()) return false;
  sys::CriticalSectionLock lock(m_coreLock);
  for (LONG i = 0; i < static_cast<LONG>(m_ports.size()); ++i) ClosePortLocked(i);
  m_ports.clear();
  m_ports.resize(static_cast<std::size_t>(count));
  m_portCount.store(count);
  return true;
}

void CoreMidiIn::ClosePortLocked(LONG index) {
  std::unique_ptr<Port>& slot = m_ports[index];
  if (!slot) return;
  // The sync port is cleared only if it is still this one. SetSyncPort stores without the core
  // lock, so a plain store of -1 could wipe out a selection just made for another port.
  LONG expected = index;
  m_syncPort.compare_exchange_strong(expected, -1);
  // No callback of the port runs or follows once its device is gone; then the recycle ring
  // holds none of its buffers once it is drained.
  slot->device.reset();
  // Buffers of the closing port are dropped here, while those of other ports found in the ring
  // still go back to their devices. This must come before the slot is freed, since the ring
  // entries point into its headers.
  Recycle(slot.get());
  slot.reset();
}

bool CoreMidiIn::OpenPort(LONG index) {
  sys::CriticalSectionLock lock(m_coreLock);
  if (index < 0 || static_cast<std::size_t>(index) >= m_ports.size()) return false;
  // An open port is closed first, so reopening also clears its sync selection, and a failure
  // further on leaves the slot empty.
  ClosePortLocked(index);
  const std::size_t count = ReceiveBufferCount(m_bufferBytes);
  auto port = std::unique_ptr<Port>(new (std::nothrow) Port);
  if (!port) return false;
  port->engine = this;
  port->index = index;
  port->memory.reset(new (std::nothrow) BYTE[count * m_bufferBytes]);
  if (!port->memory) return false;
  port->headers.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Each header covers its own slice of one block and carries its port as the user value, by
    // which Recycle finds the owner. The vector must not grow after this, because the device keeps
    // the headers' addresses.
    port->headers[i] = {port->memory.get() + i * m_bufferBytes, static_cast<DWORD>(m_bufferBytes),
                        0, port.get()};
  }
  port->device = m_midi.OpenInput(static_cast<std::size_t>(index), *port, count);
  if (!port->device) return false;
  for (midi::MidiInBuffer& header : port->headers) {
    if (!port->device->AddBuffer(&header)) return false;
  }
  Port* opened = port.get();
  // The port enters the table before Start, so that a failed start can be undone by
  // ClosePortLocked, which ends the device before it frees the buffers.
  m_ports[index] = std::move(port);
  if (!opened->device->Start()) {
    ClosePortLocked(index);
    return false;
  }
  return true;
}

bool CoreMidiIn::ClosePort(LONG index) {
  sys::CriticalSectionLock lock(m_coreLock);
  if (index < 0 || static_cast<std::size_t>(index) >= m_ports.size()) return false;
  ClosePortLocked(index);
  return true;
}

std::size_t CoreMidiIn::PortBufferCount(LONG index) {
  sys::CriticalSectionLock lock(m_coreLock);
  if (index < 0 || static_cast<std::size_t>(index) >= m_ports.size() || !m_ports[index]) return 0;
  return m_ports[index]->headers.size();
}

bool CoreMidiIn::SetSyncPort(LONG index) {
  // The atomic count mirrors the table size, so no core lock is needed here. With two ports, index
  // 2 clears the selection and returns false, while -1 clears it and returns true.
  const bool valid = index >= 0 && index < m_portCount.load();
  m_syncPort.store(valid ? index : -1);
  return valid || index == -1;
}

// --- settings ---

bool CoreMidiIn::RebuildQueue(std::size_t records, std::size_t buffers, std::size_t bytes) {
  try {
    // The new queue is allocated before the locks are taken, so callbacks are not held up, and
    // running out of memory leaves the old queue in place.
    auto made = std::make_unique<CoreQueue>(records, buffers, bytes);
    // Callbacks and the reader both go through m_queue, so both are kept out during the swap.
    // Records still waiting vanish with the old queue.
    std::scoped_lock lock(m_callbacks, m_reader);
    m_queue = std::move(made);
    m_bufferBytes = bytes;
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void CoreMidiIn::GetSettings(CoreMidiSettings& settings) {
  sys::CriticalSectionLock lock(m_coreLock);
  settings.inputRecords = static_cast<LONG>(m_queue->RecordCount());
  settings.inputBuffers = static_cast<LONG>(m_queue->BufferCount());
  settings.inputBufferBytes = static_cast<LONG>(m_bufferBytes);
}

bool CoreMidiIn::SetSettings(const CoreMidiSettings& settings) {
  sys::CriticalSectionLock lock(m_coreLock);
  if (settings.inputRecords <= 0 || settings.inputBuffers < 0) return false;
  bool ok = true;
  std::size_t bytes = m_bufferBytes;
  // A refused buffer size does not stop the rest. With a port open, a request for 8192 bytes keeps
  // the present size and makes the result false, but new record and buffer counts still take
  // effect. An open port's headers were cut to the old size, hence the refusal.
  if (settings.inputBufferBytes != static_cast<LONG>(m_bufferBytes)) {
    if (settings.inputBufferBytes > 0 && !AnyPortOpen()) {
      bytes = static_cast<std::size_t>(settings.inputBufferBytes);
    } else {
      ok = false;
    }
  }
  const auto records = static_cast<std::size_t>(settings.inputRecords);
  const auto buffers = static_cast<std::size_t>(settings.inputBuffers);
  if (records != m_queue->RecordCount() || buffers != m_queue->BufferCount() ||
      bytes != m_bufferBytes) {
    ok &= RebuildQueue(records, buffers, bytes);
  }
  return ok;
}

bool CoreMidiIn::SetSysExBuffer(LONG bufferBytes) {
  sys::CriticalSectionLock lock(m_coreLock);
  if (bufferBytes == static_cast<LONG>(m_bufferBytes)) return true;
  if (bufferBytes <= 0 || AnyPortOpen()) return false;
  return RebuildQueue(m_queue->RecordCount(), m_queue->BufferCount(),
                      static_cast<std::size_t>(bufferBytes));
}

// --- the polling side ---

bool CoreMidiIn::Read(CoreMidiEvent& event) {
  std::lock_guard lock(m_reader);
  const QueueRecord* record = m_queue->Front();
  if (!record) return false;
  event.time = record->event.time;
  event.wait = record->event.wait;
  event.port = record->event.port;
  event.message = record->event.message;
  event.length = record->event.length;
  // Only the pointer is copied, not the bytes, so the data must be used before Release() gives the
  // record up.
  event.data = record->event.data;
  return true;
}

void CoreMidiIn::Release() {
  std::lock_guard lock(m_reader);
  m_queue->ReleaseFront();
}

// --- device callbacks ---

void CoreMidiIn::Port::OnShortMessage(DWORD message, DWORD timeMs) {
  engine->OnShort(*this, message, timeMs);
}

void CoreMidiIn::Port::OnLongData(midi::MidiInBuffer* buffer, DWORD) {
  engine->OnLong(*this, buffer);
}

void CoreMidiIn::Append(const CoreMidiEvent& event, bool withData) {
  // A full queue drops the message.
  if (withData) {
    m_queue->AddWithData(event);
  } else {
    m_queue->Add(event);
  }
}

void CoreMidiIn::OnShort(Port& port, DWORD message, DWORD timeMs) {
  std::lock_guard lock(m_callbacks);
  const BYTE status = StatusOf(message);
  // Timing messages count only from the sync port and only for the matching source: 0xF1 for time
  // code, 0xF8 and above for MIDI clock.
  if (port.index == m_syncPort.load(std::memory_order_relaxed)) {
    const LONG source = m_timebase.SyncSource();
    if (status == 0xF1 && source == kSourceTimeCode) {
      m_timebase.QuarterFrameIn(Data1Of(message), timeMs);
    } else if (status >= 0xF8 && source == kSourceMidiClock) {
      m_timebase.ClockIn(status, timeMs);
    }
  }
  // Thru takes channel messages only. With excluded channel 3, a 0x93 message is not fed to thru
  // but is still recorded below.
  if (m_out.ThruActive() && status >= 0x80 && status < 0xF0 &&
      static_cast<LONG>(status & 0x0F) != m_out.ExcludedChannel()) {
    CoreMidiEvent thru;
    thru.port = port.index;
    thru.message = message;
    m_out.FeedThru(thru);
  }
  // Clock ticks and quarter frames are never queued, whichever port they come from. Other
  // real-time messages, such as 0xFA, are.
  if (status != 0xF8 && status != 0xF1) {
    CoreMidiEvent event;
    event.time = m_timebase.SongTicksNow();
    event.wait = m_timebase.FreeTicksNow();
    event.port = port.index;
    event.message = message;
    Append(event, false);
  }
  DrainPosts();
}

void CoreMidiIn::OnLong(Port& port, midi::MidiInBuffer* buffer) {
  std::lock_guard lock(m_callbacks);
  if (buffer->recorded > 0) {
    // A leading 0xF0 moves from the data into the message: F0 7E 01 F7 becomes message 0xF0 with
    // the three bytes 7E 01 F7. A block that starts otherwise, such as a continuation, is marked
    // 0xF7 and keeps all its bytes.
    const bool framed = buffer->data[0] == 0xF0;
    CoreMidiEvent event;
    event.time = m_timebase.SongTicksNow();
    event.wait = m_timebase.FreeTicksNow();
    event.port = port.index;
    event.message = framed ? 0xF0 : 0xF7;
    event.data = framed ? buffer->data + 1 : buffer->data;
    event.length = framed ? buffer->recorded - 1 : buffer->recorded;
    if (m_out.ThruActive()) m_out.FeedThru(event);
    Append(event, true);
  }
  // The buffer is handed over last, and also when it is empty. Once in the ring it may go back to
  // the device and be refilled, so nothing may read it after this.
  m_recycle.Push(buffer); // a full ring loses the buffer
  DrainPosts();
}

void CoreMidiIn::RecycleStep() {
  sys::CriticalSectionLock lock(m_coreLock);
  Recycle(nullptr);
}

void CoreMidiIn::Recycle(const Port* closing) {
  midi::MidiInBuffer* buffer = nullptr;
  while (m_recycle.Pop(buffer)) {
    auto* port = static_cast<Port*>(buffer->user);
    // With a null `closing`, as RecycleStep passes, no port is skipped here.
    if (port == closing) continue;
    const bool inTable = std::any_of(m_ports.begin(), m_ports.end(),
                                     [port](const auto& slot) { return slot.get() == port; });
    if (!inTable || !port->device) continue;
    buffer->recorded = 0;
    port->device->AddBuffer(buffer);
  }
}

// --- the clock's posts ---

void CoreMidiIn::Post(BYTE status, DWORD word) {
  // Both tick values are taken at posting time, so a record that waits in the ring still carries
  // the moment of the event.
  m_posts.Push({status, word, m_timebase.SongTicksNow(), m_timebase.FreeTicksNow()});
}

void CoreMidiIn::FlushPosts() {
  if (m_posts.Empty()) return;
  std::unique_lock lock(m_callbacks, std::try_to_lock);
  if (lock.owns_lock()) DrainPosts();
}

void CoreMidiIn::DrainPosts() {
  Posted posted;
  while (m_posts.Pop(posted)) {
    CoreMidiEvent event;
    event.time = posted.songTicks;
    event.wait = posted.freeTicks;
    // The port is looked up when draining, not when posting, so it is -1 if the sync port has been
    // cleared in between.
    event.port = m_syncPort.load(std::memory_order_relaxed);
    event.message = posted.status;
    event.length = posted.word;
    Append(event, false);
  }
}

} // namespace core
