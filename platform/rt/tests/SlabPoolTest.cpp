#include "platform/rt/SlabPool.h"
#include "platform/sys/Sanitizers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#if ZOLM_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace rt {
namespace {

// More blocks of one class than a slab holds, so that several slabs are in play: more slabs
// than the pool keeps empty.
constexpr std::size_t kManyBlocks = 400'000;

TEST(SlabPool, AnEmptiedSlabHandsOutAdjacentBlocksAgain) {
  if (!kPoolEnabled) GTEST_SKIP() << "the pool is off under AddressSanitizer";
  // A size class of its own in this test, so that no other block lives in its slab.
  constexpr std::size_t kSize = 112;
  void* first[64];
  ASSERT_EQ(AllocatePooledObjects(kSize, first, 64), 64u);
  for (void* block : first) FreePooled(block, kSize);  // the free list now runs backwards
  void* again[64];
  ASSERT_EQ(AllocatePooledObjects(kSize, again, 64), 64u);
  for (std::size_t i = 1; i < 64; ++i)
    ASSERT_EQ(static_cast<std::uint8_t*>(again[i]), static_cast<std::uint8_t*>(again[i - 1]) + kSize) << i;
  for (void* block : again) FreePooled(block, kSize);
}

TEST(SlabPool, BlocksAreDistinctAlignedAndKeepTheirBytes) {
  for (const std::size_t size : {std::size_t{1}, std::size_t{24}, std::size_t{64},
                                 kMaxPooledBlock, kMaxPooledBlock + 1, std::size_t{4000}}) {
    std::vector<std::uint8_t*> blocks;
    for (std::size_t i = 0; i < 1000; ++i) {
      auto* block = static_cast<std::uint8_t*>(AllocatePooled(size));
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << size;
      std::memset(block, static_cast<int>(i), size);
      blocks.push_back(block);
    }
    EXPECT_EQ(std::set<std::uint8_t*>(blocks.begin(), blocks.end()).size(), blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      for (std::size_t b = 0; b < size; ++b)
        ASSERT_EQ(blocks[i][b], static_cast<std::uint8_t>(i)) << "size " << size << " block " << i;
    }
    for (std::uint8_t* block : blocks) FreePooled(block, size);
  }
}

TEST(SlabPool, EmptySlabsGoBackToTheSystemAndFreedBlocksAreReused) {
  const std::size_t before = PooledSlabCount();
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < kManyBlocks; ++i) blocks.push_back(AllocatePooled(48));
  EXPECT_GT(PooledSlabCount(), before + kEmptySlabsKeptPerClass) << "19.2 MB of blocks need ten slabs";
  // A freed block is the next one handed out.
  FreePooled(blocks[500], 48);
  void* again = AllocatePooled(48);
  EXPECT_EQ(again, blocks[500]);
  for (void* block : blocks) FreePooled(block, 48);
  EXPECT_LE(PooledSlabCount(), before + kEmptySlabsKeptPerClass)
      << "a class keeps a few empty slabs";
}

TEST(SlabPool, KeptEmptySlabsServeTheNextBlocks) {
  if (!kPoolEnabled) GTEST_SKIP() << "the pool is off under AddressSanitizer";
  // Two slabs' worth of a class of its own, freed and taken again (a song closed and the next
  // one opened): the kept empty slabs serve the second round, no slab is mapped for it.
  constexpr std::size_t kSize = 96;
  static_assert(kEmptySlabsKeptPerClass >= 2);
  std::vector<void*> blocks(2 * (std::size_t{2} << 20) / kSize - 100);
  ASSERT_EQ(AllocatePooledObjects(kSize, blocks.data(), blocks.size()), blocks.size());
  for (void* block : blocks) FreePooled(block, kSize);
  const std::size_t kept = PooledSlabCount();
  ASSERT_EQ(AllocatePooledObjects(kSize, blocks.data(), blocks.size()), blocks.size());
  EXPECT_EQ(PooledSlabCount(), kept);
  for (void* block : blocks) FreePooled(block, kSize);
}

TEST(SlabPool, BlocksTakenTogetherAreDistinctAndGoBackOneByOne) {
  const std::size_t before = PooledSlabCount();
  // More than a slab holds, so that the batch runs on into a new slab; and heap-sized blocks.
  for (const std::size_t size : {std::size_t{48}, kMaxPooledBlock + 1}) {
    std::vector<void*> blocks(kManyBlocks);
    ASSERT_EQ(AllocatePooledObjects(size, blocks.data(), blocks.size()), blocks.size());
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size()) << size;
    for (void* block : blocks) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << size;
      std::memset(block, 0x5A, size);
    }
    for (void* block : blocks) Pooled::operator delete(block, size);
  }
  EXPECT_LE(PooledSlabCount(), before + kEmptySlabsKeptPerClass)
      << "the batch's slabs go back as their blocks do";
}

TEST(SlabPool, BlocksMayBeFreedOnAnotherThread) {
  const std::size_t before = PooledSlabCount();
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < kManyBlocks; ++i) blocks.push_back(AllocatePooled(80));
  std::thread halves[2];
  for (int h = 0; h < 2; ++h)
    halves[h] = std::thread([&, h] {
      for (std::size_t i = h; i < blocks.size(); i += 2) FreePooled(blocks[i], 80);
    });
  for (auto& t : halves) t.join();
  EXPECT_LE(PooledSlabCount(), before + kEmptySlabsKeptPerClass);
}

#if ZOLM_ASAN
TEST(SlabPool, FreedBlocksArePoisoned) {
  auto* block = static_cast<std::uint8_t*>(AllocatePooled(64));
  EXPECT_FALSE(__asan_address_is_poisoned(block + 63));
  FreePooled(block, 64);
  EXPECT_TRUE(__asan_address_is_poisoned(block + 8)) << "a use after free is reported";
  void* again = AllocatePooled(64);
  EXPECT_FALSE(__asan_address_is_poisoned(again));
  FreePooled(again, 64);
}
#endif

} // namespace
} // namespace rt
