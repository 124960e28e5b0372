#pragma once
// KadraArray<T>: one array of the work record, a fixed block of packed records with a handle
// (0 while the array does not exist), its capacity and the records in use. Appending past the
// capacity grows the block, so a stage never writes outside it.

#include "analysis/internal/FixedBlock.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace analysis {

template <class T>
class KadraArray {
  static_assert(std::is_trivially_copyable_v<T>, "records are packed plain data");

 public:
  KadraArray() = default;
  KadraArray(const KadraArray&) = delete;
  KadraArray& operator=(const KadraArray&) = delete;
  ~KadraArray() { Release(); }

  /// Makes the block with room for `capacity` records and no record in use; an existing block
  /// is released first. Returns false when memory is short (the array then does not exist).
  [[nodiscard]] bool Allocate(std::size_t capacity) {
    Release();
    if (capacity > SIZE_MAX / sizeof(T) || capacity > INT32_MAX) return false;
    m_items = static_cast<T*>(AllocateBlock(capacity * sizeof(T)));
    if (!m_items) return false;
    m_capacity = static_cast<std::int32_t>(capacity);
    m_count = 0;
    return true;
  }

  /// Frees the block; the array no longer exists. Harmless when it does not.
  void Release() {
    FreeBlock(m_items);
    m_items = nullptr;
    m_capacity = 0;
    m_count = 0;
  }

  /// Adds a record at the end, growing the block when it is full. False when memory is short.
  [[nodiscard]] bool Append(const T& record) {
    if (m_count == m_capacity && !Grow()) return false;
    m_items[m_count++] = record;
    return true;
  }

  /// Exchanges the blocks of two arrays (a stage's replacement array takes the old one's place).
  void Swap(KadraArray& other) noexcept {
    std::swap(m_items, other.m_items);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_count, other.m_count);
  }

  /// Non-zero while the array exists: the address of its block.
  std::uintptr_t Handle() const { return reinterpret_cast<std::uintptr_t>(m_items); }
  std::int32_t Count() const { return m_count; }
  std::int32_t Capacity() const { return m_capacity; }
  /// Sets the records in use to the first `count` (at most the capacity).
  void SetCount(std::int32_t count) { m_count = count < 0 ? 0 : (count > m_capacity ? m_capacity : count); }

  T& operator[](std::int32_t index) { return m_items[index]; }
  const T& operator[](std::int32_t index) const { return m_items[index]; }
  T* begin() { return m_items; }
  T* end() { return m_items + m_count; }
  const T* begin() const { return m_items; }
  const T* end() const { return m_items + m_count; }

 private:
  bool Grow() {
    const std::size_t wanted = m_capacity < 8 ? 16 : static_cast<std::size_t>(m_capacity) * 2;
    if (wanted > INT32_MAX || wanted > SIZE_MAX / sizeof(T)) return false;
    T* grown = static_cast<T*>(AllocateBlock(wanted * sizeof(T)));
    if (!grown) return false;
    if (m_count > 0) std::memcpy(grown, m_items, static_cast<std::size_t>(m_count) * sizeof(T));
    FreeBlock(m_items);
    m_items = grown;
    m_capacity = static_cast<std::int32_t>(wanted);
    return true;
  }

  T* m_items = nullptr;
  std::int32_t m_capacity = 0;
  std::int32_t m_count = 0;
};

} // namespace analysis
