#pragma once
// PooledStock: blocks of one size from the slab pool (SlabPool.h), taken a batch at a time
// under one hold of the size class's lock, for a reader that builds many objects in a row (the
// song file import: an event and a list slot for each message of a file).

#include "platform/rt/SlabPool.h"

#include <cstddef>

namespace rt {

/// Hands out pool blocks of `BlockBytes` one by one from batches of kBatch. A block taken
/// is an ordinary pool block: the object built in it gives it back when it is deleted. Blocks
/// not taken go back when the stock goes. One thread at a time.
template <std::size_t BlockBytes>
class PooledStock {
 public:
  PooledStock() = default;
  PooledStock(const PooledStock&) = delete;
  PooledStock& operator=(const PooledStock&) = delete;
  ~PooledStock() {
    for (; m_next < m_count; ++m_next) Pooled::operator delete(m_blocks[m_next], BlockBytes);
  }

  /// The memory of one object, null when memory runs out.
  void* Take() { return m_next < m_count ? m_blocks[m_next++] : Refill(); }

 private:
  static constexpr std::size_t kBatch = 64;

  /// Takes the next batch from the pool and the first block of it.
  void* Refill() {
    m_next = 0;
    m_count = AllocatePooledObjects(BlockBytes, m_blocks, kBatch);
    return m_count ? m_blocks[m_next++] : nullptr;
  }

  void* m_blocks[kBatch];
  std::size_t m_next = 0;
  std::size_t m_count = 0;
};

} // namespace rt
