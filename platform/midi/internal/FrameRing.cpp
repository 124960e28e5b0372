/*
 * Stores each message as a header followed by its bytes, either of which may wrap round the end of
 * the storage. The two counters grow without being reduced to the ring size: their difference is
 * the number of bytes in use, and only Put and Get turn them into offsets. The producer alone
 * stores the tail and the consumer alone the head.
 */
#include "platform/midi/internal/FrameRing.h"

#include <cstdint>
#include <cstring>

namespace midi {

namespace {

struct Header {
  DWORD timeMs;
  std::uint32_t length;
};

} // namespace

FrameRing::FrameRing(std::size_t bytes) : m_bytes(std::make_unique<BYTE[]>(bytes)), m_size(bytes) {}

void FrameRing::Put(std::size_t at, const void* source, std::size_t length) {
  const std::size_t offset = at % m_size;
  // With 16 bytes of storage, 8 bytes at offset 12 go as 4 at the end and 4 at the start.
  const std::size_t first = length < m_size - offset ? length : m_size - offset;
  std::memcpy(m_bytes.get() + offset, source, first);
  std::memcpy(m_bytes.get(), static_cast<const BYTE*>(source) + first, length - first);
}

void FrameRing::Get(std::size_t at, void* target, std::size_t length) const {
  const std::size_t offset = at % m_size;
  const std::size_t first = length < m_size - offset ? length : m_size - offset;
  std::memcpy(target, m_bytes.get() + offset, first);
  std::memcpy(static_cast<BYTE*>(target) + first, m_bytes.get(), length - first);
}

bool FrameRing::Write(DWORD timeMs, const BYTE* data, std::size_t length) {
  const std::size_t tail = m_tail.load(std::memory_order_relaxed);
  const std::size_t used = tail - m_head.load(std::memory_order_acquire);
  // An empty message is refused because Read returns 0 for an empty ring.
  if (length == 0 || sizeof(Header) + length > m_size - used) return false;
  const Header header{timeMs, static_cast<std::uint32_t>(length)};
  Put(tail, &header, sizeof header);
  Put(tail + sizeof header, data, length);
  // Published only after header and bytes are in place, so a consumer that sees the new tail sees
  // the whole message.
  m_tail.store(tail + sizeof header + length, std::memory_order_release);
  return true;
}

std::size_t FrameRing::Read(DWORD& timeMs, BYTE* data, std::size_t capacity) {
  const std::size_t head = m_head.load(std::memory_order_relaxed);
  if (head == m_tail.load(std::memory_order_acquire)) return 0;
  Header header{};
  Get(head, &header, sizeof header);
  const bool fits = header.length <= capacity;
  if (fits) Get(head + sizeof header, data, header.length);
  // Moves on even when the message did not fit, or it would block those behind it.
  m_head.store(head + sizeof header + header.length, std::memory_order_release);
  timeMs = header.timeMs;
  return fits ? header.length : 0;
}

bool FrameRing::Peek(DWORD& timeMs) const {
  const std::size_t head = m_head.load(std::memory_order_relaxed);
  if (head == m_tail.load(std::memory_order_acquire)) return false;
  Header header{};
  Get(head, &header, sizeof header);
  timeMs = header.timeMs;
  return true;
}

} // namespace midi
