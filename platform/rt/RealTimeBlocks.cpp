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

using Small = BlockClass<128>;
using Large = BlockClass<kMaxRealTimeBlock>;

// Made when the library loads and never destroyed, so that blocks freed while the process
// exits still find their pool; null only while the library is being loaded, when no block is
// out yet.
Small* const g_small = new Small(4096);
Large* const g_large = new Large(128);

} // namespace

void* TakeRealTimeBlock(std::size_t bytes) noexcept {
  if (bytes == 0 || bytes > kMaxRealTimeBlock || !g_small || !g_large) return nullptr;
  if (bytes <= Small::kSize) {
    if (void* block = g_small->Take()) return block;
  }
  return g_large->Take();
}

bool GiveRealTimeBlock(void* block) noexcept {
  return g_small && g_large && (g_small->Give(block) || g_large->Give(block));
}

std::size_t RealTimeBlockSize(const void* block) noexcept {
  if (g_small && g_small->Holds(block)) return Small::kSize;
  if (g_large && g_large->Holds(block)) return Large::kSize;
  return 0;
}

} // namespace rt
