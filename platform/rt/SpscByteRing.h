#pragma once
// A fixed-capacity ring of bytes between one producer thread and one consumer thread, for
// streams such as samples on their way to a file. Write and Read never block and never
// allocate; the storage is made once at construction.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace rt {

class SpscByteRing {
 public:
  /// A ring that holds up to `capacity` bytes (at least 1). Throws std::bad_alloc.
  explicit SpscByteRing(std::size_t capacity)
      : m_capacity(std::max<std::size_t>(1, capacity)), m_bytes(std::make_unique<std::uint8_t[]>(m_capacity)) {}

  /// Bytes the producer can write now. [producer]
  std::size_t Room() const {
    return m_capacity - static_cast<std::size_t>(m_written.load(std::memory_order_relaxed) -
                                                 m_read.load(std::memory_order_acquire));
  }

  /// Appends all `bytes` at `data`, or nothing (false) when they do not fit. [producer]
  bool Write(const void* data, std::size_t bytes) {
    if (bytes > Room()) return false;
    if (bytes == 0) return true;
    const std::uint64_t written = m_written.load(std::memory_order_relaxed);
    const auto* from = static_cast<const std::uint8_t*>(data);
    const std::size_t at = static_cast<std::size_t>(written % m_capacity);
    const std::size_t first = std::min(bytes, m_capacity - at);
    std::memcpy(m_bytes.get() + at, from, first);
    std::memcpy(m_bytes.get(), from + first, bytes - first);
    m_written.store(written + bytes, std::memory_order_release);
    return true;
  }

  /// Moves up to `most` of the oldest bytes to `data`; the number moved, 0 when empty.
  /// [consumer]
  std::size_t Read(void* data, std::size_t most) {
    const std::uint64_t read = m_read.load(std::memory_order_relaxed);
    const std::size_t bytes =
        std::min(most, static_cast<std::size_t>(m_written.load(std::memory_order_acquire) - read));
    if (bytes == 0) return 0;
    auto* to = static_cast<std::uint8_t*>(data);
    const std::size_t at = static_cast<std::size_t>(read % m_capacity);
    const std::size_t first = std::min(bytes, m_capacity - at);
    std::memcpy(to, m_bytes.get() + at, first);
    std::memcpy(to + first, m_bytes.get(), bytes - first);
    m_read.store(read + bytes, std::memory_order_release);
    return bytes;
  }

  /// Most bytes held at once.
  std::size_t Capacity() const { return m_capacity; }

 private:
  const std::size_t m_capacity;
  std::unique_ptr<std::uint8_t[]> m_bytes;
  // Bytes written and read since construction; their difference is what the ring holds.
  alignas(64) std::atomic<std::uint64_t> m_written{0};
  alignas(64) std::atomic<std::uint64_t> m_read{0};
};

} // namespace rt
