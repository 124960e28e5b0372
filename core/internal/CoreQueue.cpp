/*
 * Records travel as indices: the producer pops one from the free list, fills the record and pushes
 * it to pending, and the consumer pushes it back after use, directly or by way of the held list.
 * The index push is what hands a record over, so everything in it must be written first. Copied
 * bytes go into shared data buffers, whose state words count the bytes still referenced and let
 * either side recycle a buffer without a lock.
 */
#include "core/internal/CoreQueue.h"

#include <cstring>

namespace core {

CoreQueue::CoreQueue(std::size_t records, std::size_t buffers, std::size_t bufferBytes)
    : m_recordCount(records),
      m_bufferCount(buffers),
      m_bufferBytes(bufferBytes),
      m_records(std::make_unique<QueueRecord[]>(records)),
      m_free(records),
      m_pending(records),
      m_held(records),
      m_bytes(std::make_unique<BYTE[]>(buffers * bufferBytes)),
      m_state(std::make_unique<std::atomic<std::uint64_t>[]>(buffers)),
      m_used(std::make_unique<std::size_t[]>(buffers)) {
  // Every record starts out free, so the free ring must have room for all of them.
  for (std::size_t i = 0; i < records; ++i) m_free.Push(static_cast<std::uint32_t>(i));
  for (std::size_t i = 0; i < buffers; ++i) m_state[i].store(0, std::memory_order_relaxed);
}

bool CoreQueue::Add(const CoreMidiEvent& event) {
  std::uint32_t index = 0;
  if (!m_free.Pop(index)) return false;
  m_records[index].event = event;
  m_records[index].buffer = -1;
  m_pending.Push(index);
  return true;
}

int CoreQueue::BufferFor(std::size_t length) {
  // The fit is judged by bytes written since the buffer was taken, not by bytes still in use: with
  // 4096-byte buffers and 4000 used, 200 more do not fit even if the consumer has released
  // everything.
  if (m_current >= 0 && m_used[m_current] + length <= m_bufferBytes) return m_current;
  if (m_current >= 0) {
    // Move on from the current buffer; whoever sees it full and empty frees it.
    const std::uint64_t before = m_state[m_current].fetch_or(kFull, std::memory_order_acq_rel);
    // Zero means all its bytes were already released, so no later Release would bring the word to
    // kFull and the buffer would be lost. Had 200 been outstanding, the release of the last of
    // them frees it.
    if (before == 0) m_state[m_current].store(0, std::memory_order_release);
    m_current = -1;
  }
  for (std::size_t step = 0; step < m_bufferCount; ++step) {
    const std::size_t i = (m_nextBuffer + step) % m_bufferCount;
    if (m_state[i].load(std::memory_order_acquire) == 0) {
      m_current = static_cast<int>(i);
      m_used[i] = 0;
      m_nextBuffer = (i + 1) % m_bufferCount;
      return m_current;
    }
  }
  return -1;
}

bool CoreQueue::AddWithData(const CoreMidiEvent& event) {
  if (event.length > m_bufferBytes || (event.length > 0 && event.data == nullptr)) return false;
  // Checked before any buffer space is taken, so a failure here leaves no bytes counted. Only the
  // producer pops this ring, so the later Pop cannot fail.
  if (m_free.Empty()) return false;
  int buffer = -1;
  CoreMidiEvent copy = event;
  if (event.length > 0) {
    buffer = BufferFor(event.length);
    if (buffer < 0) return false;
    BYTE* target = m_bytes.get() + static_cast<std::size_t>(buffer) * m_bufferBytes +
                   m_used[buffer];
    std::memcpy(target, event.data, event.length);
    m_used[buffer] += event.length;
    // The bytes are counted before the record is pushed; otherwise the consumer could subtract
    // them first and wrap the word.
    m_state[buffer].fetch_add(event.length, std::memory_order_acq_rel);
    copy.data = target;
  } else {
    copy.data = nullptr;
  }
  std::uint32_t index = 0;
  m_free.Pop(index);
  m_records[index].event = copy;
  m_records[index].buffer = buffer;
  m_pending.Push(index);
  return true;
}

QueueRecord* CoreQueue::Front() {
  std::uint32_t* index = m_pending.Front();
  return index ? &m_records[*index] : nullptr;
}

// Subtracts the length stored in the record, so the consumer must leave event.length unchanged
// until then. A result of 0 means the producer is still filling the buffer, and it stays current.
void CoreQueue::Release(std::uint32_t index) {
  QueueRecord& record = m_records[index];
  if (record.buffer >= 0) {
    const std::uint64_t after =
        m_state[record.buffer].fetch_sub(record.event.length, std::memory_order_acq_rel) -
        record.event.length;
    if (after == kFull) m_state[record.buffer].store(0, std::memory_order_release);
    record.buffer = -1;
  }
  m_free.Push(index);
}

void CoreQueue::ReleaseFront() {
  std::uint32_t index = 0;
  if (m_pending.Pop(index)) Release(index);
}

void CoreQueue::HoldFront() {
  std::uint32_t index = 0;
  if (m_pending.Pop(index)) m_held.Push(index);
}

QueueRecord* CoreQueue::HeldFront() {
  std::uint32_t* index = m_held.Front();
  return index ? &m_records[*index] : nullptr;
}

void CoreQueue::ReleaseHeldFront() {
  std::uint32_t index = 0;
  if (m_held.Pop(index)) Release(index);
}

void CoreQueue::Drain() {
  std::uint32_t index = 0;
  while (m_held.Pop(index)) Release(index);
  while (m_pending.Pop(index)) Release(index);
}

} // namespace core
