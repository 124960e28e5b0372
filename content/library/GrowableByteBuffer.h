#pragma once
// A byte buffer with a capacity, a limit and read and write positions, grown to exactly the
// size needed. [one thread at a time]

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace library {

class GrowableByteBuffer {
 public:
  explicit GrowableByteBuffer(std::size_t capacity) : m_storage(capacity), m_limit(capacity) {}

  /// Appends `size` bytes, growing the storage to the used size plus `size` when they do not
  /// fit below the limit.
  void Append(const void* bytes, std::size_t size);
  /// Makes the limit `size`, growing the storage to exactly `size` when it is smaller.
  void Reserve(std::size_t size);
  /// Positions to the start, limit to the capacity.
  void Reset();
  /// The used bytes as text (a zero byte is stored behind them, growing by one when full).
  std::string TerminatedText();

  std::size_t Capacity() const { return m_storage.size(); }
  std::size_t Used() const { return m_write; }

 private:
  std::vector<std::uint8_t> m_storage;
  std::size_t m_limit;
  std::size_t m_read = 0;
  std::size_t m_write = 0;
};

} // namespace library
