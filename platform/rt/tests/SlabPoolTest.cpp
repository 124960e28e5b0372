#include "platform/rt/SlabPool.h"
#include "platform/sys/Sanitizers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <sys/mman.h>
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
  std::vector<void*> blocks(2 * kSlabBytes / kSize - 100);
  ASSERT_EQ(AllocatePooledObjects(kSize, blocks.data(), blocks.size()), blocks.size());
  for (void* block : blocks) FreePooled(block, kSize);
  const std::size_t kept = PooledSlabCount();
  ASSERT_EQ(AllocatePooledObjects(kSize, blocks.data(), blocks.size()), blocks.size());
  EXPECT_EQ(PooledSlabCount(), kept);
  for (void* block : blocks) FreePooled(block, kSize);
}

std::uint8_t* SlabOf(void* block) {
  return reinterpret_cast<std::uint8_t*>(reinterpret_cast<std::uintptr_t>(block) & ~(kSlabBytes - 1));
}

// The slabs `blocks` lie in, in the order their first block comes.
std::vector<std::uint8_t*> SlabsOf(const std::vector<void*>& blocks) {
  std::vector<std::uint8_t*> slabs;
  for (void* block : blocks)
    if (slabs.empty() || slabs.back() != SlabOf(block)) slabs.push_back(SlabOf(block));
  return slabs;
}

// Fills `blocks` with pool blocks of `size` bytes, in one batch or one by one. Under
// AddressSanitizer batches come from the heap, so there blocks are always taken one by one.
void TakePooled(std::size_t size, void** blocks, std::size_t count, bool batch) {
  if (batch && kPoolEnabled) {
    ASSERT_EQ(AllocatePooledObjects(size, blocks, count), count);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) ASSERT_NE(blocks[i] = AllocatePooled(size), nullptr);
}

TEST(SlabPool, SlabsFreedLazilyUpToABoundServeTheNextBlocks) {
  // The system may take a lazily freed slab's pages before it is reused: they then read as
  // zeros, header and all.
  for (const bool takenBySystem : {false, true}) {
    SCOPED_TRACE(takenBySystem ? "pages taken by the system" : "pages still there");
    // More slabs' worth of a class than it keeps resident and lazily: the slabs it held are
    // all taken again and more are mapped.
    constexpr std::size_t kSize = kMaxPooledBlock;
    constexpr std::size_t kHeld = kEmptySlabsKeptPerClass + kLazilyFreedSlabsPerClass;
    std::vector<void*> blocks((kHeld + 3) * kSlabBytes / kSize);
    ASSERT_NO_FATAL_FAILURE(TakePooled(kSize, blocks.data(), blocks.size(), true));
    const std::vector<std::uint8_t*> slabs = SlabsOf(blocks);
    ASSERT_GT(slabs.size(), kHeld);
    const std::size_t slabsInUse = PooledSlabCount();
    const std::size_t lazyOfOtherClasses = LazilyFreedSlabCount();

    // Freed in order, the first slabs to empty stay resident, the next are freed lazily, the
    // rest unmapped.
    for (void* block : blocks) FreePooled(block, kSize);
    EXPECT_EQ(PooledSlabCount(), slabsInUse - slabs.size() + kEmptySlabsKeptPerClass);
    EXPECT_EQ(LazilyFreedSlabCount(), lazyOfOtherClasses + kLazilyFreedSlabsPerClass);
    const std::set<std::uint8_t*> held(slabs.begin(), slabs.begin() + kHeld);
    for (auto lazy = slabs.begin() + kEmptySlabsKeptPerClass; lazy != slabs.begin() + kHeld; ++lazy) {
#if ZOLM_ASAN
      EXPECT_TRUE(__asan_address_is_poisoned(*lazy)) << "nothing may touch a lazily freed slab";
      EXPECT_TRUE(__asan_address_is_poisoned(*lazy + kSlabBytes - 1));
#endif
      if (takenBySystem) {
        ASSERT_EQ(::madvise(*lazy, kSlabBytes, MADV_DONTNEED), 0);
      }
    }

    // The blocks of the slabs held come from them again, no slab mapped for them.
    const std::size_t total = PooledSlabCount() + LazilyFreedSlabCount();
    std::vector<void*> again(static_cast<std::size_t>(
        std::count_if(blocks.begin(), blocks.end(), [&](void* block) { return held.count(SlabOf(block)) != 0; })));
    // Half taken one by one, half in one batch, as editing and readers take them.
    const std::size_t half = again.size() / 2;
    ASSERT_NO_FATAL_FAILURE(TakePooled(kSize, again.data(), half, false));
    ASSERT_NO_FATAL_FAILURE(TakePooled(kSize, again.data() + half, again.size() - half, true));
    EXPECT_EQ(PooledSlabCount() + LazilyFreedSlabCount(), total);
    EXPECT_EQ(LazilyFreedSlabCount(), lazyOfOtherClasses);
    for (std::size_t i = 0; i < again.size(); ++i) {
      ASSERT_EQ(held.count(SlabOf(again[i])), 1u) << i;
      std::memset(again[i], static_cast<int>(i), kSize);
    }
    EXPECT_EQ(std::set<void*>(again.begin(), again.end()).size(), again.size());
    for (std::size_t i = 0; i < again.size(); ++i) {
      const auto* bytes = static_cast<const std::uint8_t*>(again[i]);
      ASSERT_EQ(bytes[0], static_cast<std::uint8_t>(i)) << i;
      ASSERT_EQ(bytes[kSize - 1], static_cast<std::uint8_t>(i)) << i;
    }
    for (void* block : again) FreePooled(block, kSize);
  }
}

TEST(SlabPool, ThreadsTakeAndFreeSlabsOfOneClassAtOnce) {
  // Each thread takes a few slabs' worth of one class, checks its bytes and frees them, over
  // and over: slabs empty, are kept or freed lazily, and are taken again by any thread.
  constexpr std::size_t kSize = 64;
  constexpr int kThreads = 3;
  constexpr int kRounds = 4;
  const std::size_t before = PooledSlabCount();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      std::vector<void*> blocks(3 * kSlabBytes / kSize);
      for (int round = 0; round < kRounds; ++round) {
        const auto mark = static_cast<std::uint8_t>(t * kRounds + round);
        ASSERT_NO_FATAL_FAILURE(TakePooled(kSize, blocks.data(), blocks.size(), t % 2 == 0));
        for (void* block : blocks) std::memset(block, mark, kSize);
        for (void* block : blocks) {
          const auto* bytes = static_cast<const std::uint8_t*>(block);
          ASSERT_TRUE(bytes[0] == mark && bytes[kSize - 1] == mark) << "a block handed out twice";
        }
        for (void* block : blocks) FreePooled(block, kSize);
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_LE(PooledSlabCount(), before + kEmptySlabsKeptPerClass);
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
