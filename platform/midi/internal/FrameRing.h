#pragma once
// A ring of time-stamped MIDI messages (the stamp is the user's: milliseconds or frames) (raw bytes) between one producer and one consumer, with
// preallocated storage: neither side allocates or blocks.

#include "platform/com/WinTypes.h"

#include <atomic>
#include <cstddef>
#include <memory>

namespace midi {

class FrameRing {
 public:
  /// A ring of `bytes` bytes of storage. Throws std::bad_alloc.
  explicit FrameRing(std::size_t bytes);

  /// Appends one message; false when it does not fit. [producer]
  bool Write(DWORD timeMs, const BYTE* data, std::size_t length);
  /// Takes the oldest message into `data` (`capacity` bytes): its length, or 0 when empty. A
  /// message longer than `capacity` is dropped and reported as 0 as well. [consumer]
  std::size_t Read(DWORD& timeMs, BYTE* data, std::size_t capacity);
  /// The time of the oldest message, left in the ring; false when empty. [consumer]
  bool Peek(DWORD& timeMs) const;
  /// True when nothing waits (a snapshot). [any thread]
  bool Empty() const { return m_head.load(std::memory_order_acquire) == m_tail.load(std::memory_order_acquire); }

 private:
  void Put(std::size_t at, const void* source, std::size_t length);
  void Get(std::size_t at, void* target, std::size_t length) const;

  std::unique_ptr<BYTE[]> m_bytes;
  const std::size_t m_size;
  alignas(64) std::atomic<std::size_t> m_head{0}; // total bytes read
  alignas(64) std::atomic<std::size_t> m_tail{0}; // total bytes written
};

} // namespace midi
