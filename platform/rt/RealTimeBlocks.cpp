#include "platform/rt/RealTimeBlocks.h"

#include "platform/rt/FixedPool.h"

namespace rt {

namespace {

template <std::size_t Size>
struct alignas(16) Block {
  unsigned char bytes[Size];
};

/// One size class: its pool of blocks, made when the library loads (the blocks' pages are
/// touched only when used).
template <std::size_t Size>
class BlockClass {
 public:
  explicit BlockClass(std::uint32_t count) : m_pool(count) {}
  static constexpr std::size_t kSize = Size;

  void* Take() noexcept { return m_pool.Take(); }
  bool Give(void* block) noexcept {
    if (!m_pool.Holds(block)) return false;
    m_pool.Give(static_cast<Block<Size>*>(block));
    return true;
  }
  bool Holds(const void* block) const noexcept { return m_pool.Holds(block); }

 private:
  FixedPool<Block<Size>> m_pool;
};

BlockClass<128> g_small(4096);
BlockClass<kMaxRealTimeBlock> g_large(128);

} // namespace

void* TakeRealTimeBlock(std::size_t bytes) noexcept {
  if (bytes == 0 || bytes > kMaxRealTimeBlock) return nullptr;
  if (bytes <= g_small.kSize) {
    if (void* block = g_small.Take()) return block;
  }
  return g_large.Take();
}

bool GiveRealTimeBlock(void* block) noexcept { return g_small.Give(block) || g_large.Give(block); }

std::size_t RealTimeBlockSize(const void* block) noexcept {
  if (g_small.Holds(block)) return g_small.kSize;
  if (g_large.Holds(block)) return g_large.kSize;
  return 0;
}

} // namespace rt
