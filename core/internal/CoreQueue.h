#pragma once
// The event queue of the MIDI engines: preallocated records and data buffers between one
// producer side and one consumer side. Records wait in the pending list in order; the consumer
// takes them from its head and releases them (or, for the time-stamped queue, moves them to the
// held list first). Data of the "with data" forms is copied into a ring of data buffers; a
// buffer is reused once every record whose bytes it holds has been released.
//
// Several producer threads serialise themselves with a lock of their owner; the consumer never
// waits on it. Nothing here allocates after construction.

#include "core/CoreRecords.h"
#include "platform/rt/SpscRing.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace core {

/// One queued event and the data buffer that holds a copy of its data (-1: not copied).
struct QueueRecord {
  CoreMidiEvent event;
  int buffer = -1;
};

class CoreQueue {
 public:
  /// `records` records, `buffers` data buffers of `bufferBytes` bytes. Throws std::bad_alloc.
  CoreQueue(std::size_t records, std::size_t buffers, std::size_t bufferBytes);

  std::size_t RecordCount() const { return m_recordCount; }
  std::size_t BufferCount() const { return m_bufferCount; }
  std::size_t BufferBytes() const { return m_bufferBytes; }

  /// Appends `event` as it is (its data pointer, if any, is the caller's); false when no
  /// record is free. [producer]
  bool Add(const CoreMidiEvent& event);
  /// Appends `event` with its `length` data bytes copied; false when no record is free, the
  /// data is longer than a buffer or no buffer has room. [producer]
  bool AddWithData(const CoreMidiEvent& event);

  /// The head of the pending list, or null. [consumer]
  QueueRecord* Front();
  /// Removes the head and frees it. [consumer]
  void ReleaseFront();
  /// Moves the head to the end of the held list. [consumer]
  void HoldFront();
  /// The head of the held list, or null. [consumer]
  QueueRecord* HeldFront();
  /// Removes the held head and frees it. [consumer]
  void ReleaseHeldFront();
  /// Frees every pending and held record. [consumer]
  void Drain();
  /// True when nothing is pending or held (a snapshot). [any thread]
  bool Empty() const { return m_pending.Empty() && m_held.Empty(); }

 private:
  void Release(std::uint32_t index);
  // The buffer that takes `length` more bytes, or -1. [producer]
  int BufferFor(std::size_t length);

  static constexpr std::uint64_t kFull = std::uint64_t{1} << 63;

  const std::size_t m_recordCount;
  const std::size_t m_bufferCount;
  const std::size_t m_bufferBytes;
  std::unique_ptr<QueueRecord[]> m_records;
  rt::SpscRing<std::uint32_t> m_free;    // consumer pushes, producer pops
  rt::SpscRing<std::uint32_t> m_pending; // producer pushes, consumer pops
  rt::SpscRing<std::uint32_t> m_held;    // consumer only
  std::unique_ptr<BYTE[]> m_bytes;
  // Per buffer: bit 63 full (the producer moved on), low bits the bytes not yet released. A
  // buffer is free when its word is 0; the side whose change makes it exactly kFull frees it.
  std::unique_ptr<std::atomic<std::uint64_t>[]> m_state;
  std::unique_ptr<std::size_t[]> m_used; // producer only
  int m_current = -1;                   // producer only: the buffer being filled
  std::size_t m_nextBuffer = 0;         // producer only: where the search for a free one starts
};

} // namespace core
