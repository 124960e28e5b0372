// Real-time blocks: taken and freed inside a real-time scope without allocating, freed by
// CoTaskMemFree from any thread, moved to the heap by CoTaskMemRealloc, and a size no block
// takes left to the heap.
#include "platform/com/TaskMemory.h"
#include "platform/rt/RealTimeBlocks.h"
#include "platform/rt/RealTimeScope.h"
#include "platform/rt/tests/RealTimeGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(RealTimeBlocks, AreTakenAndFreedInAScopeWithoutAllocating) {
  if (!rt::test::Available()) GTEST_SKIP() << "the sanitizer replaces the allocator itself";
  // The vector gets its storage before watching starts, so inside the scope the loop only fills
  // slots that already exist.
  std::vector<void*> blocks(64, nullptr);
  rt::test::StartWatching();
  {
    rt::RealTimeScope scope;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      // Sizes alternate between 1000 bytes at even indexes and 6 at odd ones, and all 64 blocks
      // are held before the first is freed, so a repeated address cannot come from reuse.
      blocks[i] = rt::TakeRealTimeBlock(i % 2 ? 6 : 1000);
      if (blocks[i]) std::memset(blocks[i], 0x5A, i % 2 ? 6 : 1000);
    }
    for (void* block : blocks) CoTaskMemFree(block);
  }
  const std::vector<std::string> violations = rt::test::StopWatching();
  EXPECT_TRUE(violations.empty()) << violations.front();
  EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size()) << "distinct, none null";
}

TEST(RealTimeBlocks, SizesBeyondTheLargestAndOtherPointersAreNotBlocks) {
  EXPECT_EQ(rt::TakeRealTimeBlock(0), nullptr);
  EXPECT_EQ(rt::TakeRealTimeBlock(rt::kMaxRealTimeBlock + 1), nullptr);
  void* heap = CoTaskMemAlloc(16);
  EXPECT_EQ(rt::RealTimeBlockSize(heap), 0u);
  // A refusal leaves ownership with the caller, which is why the heap memory is still freed below.
  EXPECT_FALSE(rt::GiveRealTimeBlock(heap));
  EXPECT_FALSE(rt::GiveRealTimeBlock(nullptr));
  CoTaskMemFree(heap);
  void* small = rt::TakeRealTimeBlock(100);
  ASSERT_NE(small, nullptr);
  // A block reports its own size, not the size asked for: 100 bytes get a block of 128, while 129
  // is one byte too many for that and gets the largest.
  EXPECT_EQ(rt::RealTimeBlockSize(small), 128u);
  EXPECT_FALSE(rt::GiveRealTimeBlock(static_cast<char*>(small) + 1)) << "only a block's start";
  void* large = rt::TakeRealTimeBlock(129);
  EXPECT_EQ(rt::RealTimeBlockSize(large), rt::kMaxRealTimeBlock);
  CoTaskMemFree(large);
  CoTaskMemFree(small);
}

TEST(RealTimeBlocks, ReallocMovesABlockToTheHeapWithItsBytes) {
  auto* block = static_cast<char*>(rt::TakeRealTimeBlock(8));
  ASSERT_NE(block, nullptr);
  // Eight bytes are the seven characters and the terminating zero, so EXPECT_STREQ can read the
  // moved copy as a string.
  std::memcpy(block, "lyric!!", 8);
  // The realloc takes over the old block, so from here on only the new pointer is freed.
  auto* grown = static_cast<char*>(CoTaskMemRealloc(block, 10000));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(rt::RealTimeBlockSize(grown), 0u);
  EXPECT_STREQ(grown, "lyric!!");
  CoTaskMemFree(grown);
}

TEST(RealTimeBlocks, ABlockTakenOnOneThreadIsFreedOnAnother) {
  std::vector<void*> blocks;
  for (int i = 0; i < 100; ++i) blocks.push_back(rt::TakeRealTimeBlock(32));
  // The join makes sure that all 100 frees are done before this thread takes blocks again.
  std::thread([&] {
    for (void* block : blocks) CoTaskMemFree(block);
  }).join();
  // Every one went back: as many can be taken again.
  std::vector<void*> again;
  for (int i = 0; i < 100; ++i) again.push_back(rt::TakeRealTimeBlock(32));
  EXPECT_EQ(std::count(again.begin(), again.end(), nullptr), 0);
  for (void* block : again) CoTaskMemFree(block);
}

} // namespace
