#pragma once
// Byte sink and source over memory: the archive form of a value built in, or read from, a
// buffer (clipboard data, tests, fuzzers).

#include "platform/archive/ByteSink.h"

#include <cstdint>
#include <span>
#include <vector>

namespace archive {

/// Collects written bytes in a growing buffer. Writing fails only when memory runs out.
class MemorySink final : public ByteSink {
 public:
  bool Write(const void* data, std::size_t size) override;
  /// The bytes written so far.
  const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
  /// Moves the bytes out, leaving the sink empty.
  std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

 private:
  std::vector<std::uint8_t> m_bytes;
};

/// Reads from a buffer the caller keeps alive for the source's lifetime.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
  std::size_t Read(void* data, std::size_t size) override;
  std::uint64_t Remaining() const override { return m_bytes.size() - m_position; }
  /// Bytes consumed so far.
  std::size_t Position() const { return m_position; }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_position = 0;
};

} // namespace archive
