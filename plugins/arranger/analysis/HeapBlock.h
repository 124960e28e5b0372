#pragma once
// HeapBlock: a zeroed block of fixed memory handed to the analysis libraries for one call; its
// handle is its address. Freed when the holder goes out of scope.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace arranger {

class HeapBlock {
 public:
  explicit HeapBlock(std::size_t bytes) : m_data(std::calloc(1, bytes ? bytes : 1)) {}
  ~HeapBlock() { std::free(m_data); }
  HeapBlock(const HeapBlock&) = delete;
  HeapBlock& operator=(const HeapBlock&) = delete;

  /// False when the block could not be allocated.
  explicit operator bool() const { return m_data != nullptr; }
  template <class T> T* As() const { return static_cast<T*>(m_data); }
  std::uintptr_t Handle() const { return reinterpret_cast<std::uintptr_t>(m_data); }

 private:
  void* m_data;
};

} // namespace arranger
