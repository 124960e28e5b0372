// The fixed pool: a full pool refuses and counts, handles go stale when their item comes back
// (also after the generation wraps), and threads in real-time scopes that take and give at
// once never share an item and neither allocate nor wait.
#include "platform/rt/FixedPool.h"
#include "platform/rt/RealTimeScope.h"
#include "platform/rt/tests/RealTimeGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

namespace {

struct Item {
  std::atomic<int> owner{0};
};

TEST(FixedPool, AFullPoolRefusesAndCountsAndAGivenItemIsTakenNext) {
  rt::FixedPool<Item> pool(3);
  std::set<Item*> taken;
  for (int i = 0; i < 3; ++i) taken.insert(pool.Take());
  EXPECT_EQ(taken.size(), 3u);
  EXPECT_FALSE(taken.count(nullptr));
  EXPECT_EQ(pool.Take(), nullptr);
  EXPECT_EQ(pool.Take(), nullptr);
  EXPECT_EQ(pool.Drops(), 2u);
  Item* back = *taken.begin();
  pool.Give(back);
  EXPECT_EQ(pool.Take(), back);

  rt::FixedPool<Item> empty(0);
  EXPECT_EQ(empty.Take(), nullptr);
  EXPECT_EQ(empty.Resolve(1), nullptr);
  EXPECT_EQ(rt::FixedPool<Item>(0x20000).Capacity(), rt::FixedPool<Item>::kMaxCapacity)
      << "a handle has 16 bits for the slot";
}

TEST(FixedPool, HandlesNameTheirItemUntilItComesBack) {
  rt::FixedPool<Item> pool(4);
  Item* a = pool.Take();
  Item* b = pool.Take();
  const std::uint32_t handleA = pool.HandleOf(*a);
  const std::uint32_t handleB = pool.HandleOf(*b);
  EXPECT_NE(handleA, 0u);
  EXPECT_EQ(pool.Resolve(handleA), a);
  EXPECT_EQ(pool.Resolve(handleB), b);
  for (const std::uint32_t bad : {0u, handleA & 0xFFFF0000u, (handleA & 0xFFFF0000u) | 5u,
                                  (handleA & 0xFFFF0000u) | 0xFFFFu})
    EXPECT_EQ(pool.Resolve(bad), nullptr) << std::hex << bad << ": no slot, or out of range";
  // A slot never taken is not in use.
  EXPECT_EQ(pool.Resolve((handleA & 0xFFFF0000u) | 4u), nullptr);

  pool.Give(a);
  EXPECT_EQ(pool.Resolve(handleA), nullptr) << "a handle of a given item goes stale";
  EXPECT_EQ(pool.Take(), a);
  EXPECT_EQ(pool.Resolve(handleA), nullptr) << "taken again, the item has a new handle";
  EXPECT_EQ(pool.Resolve(pool.HandleOf(*a)), a);
  EXPECT_EQ(pool.Resolve(handleB), b) << "the other item keeps its handle";
}

TEST(FixedPool, TheGenerationSkipsZeroWhenItWraps) {
  rt::FixedPool<Item> pool(1);
  std::uint32_t previous = 0;
  for (int round = 0; round < 0x10000 + 2; ++round) {
    Item* item = pool.Take();
    const std::uint32_t handle = pool.HandleOf(*item);
    ASSERT_NE(handle >> 16, 0u) << "round " << round;
    ASSERT_NE(handle, previous) << "round " << round;
    previous = handle;
    pool.Give(item);
    ASSERT_EQ(pool.Resolve(handle), nullptr) << "round " << round;
  }
}

TEST(FixedPool, ThreadsInRealTimeScopesNeverShareAnItemAndNeitherAllocateNorWait) {
  // Under a sanitizer the guard is not there: the sharing is still checked.
  const bool guarded = rt::test::Available();
  constexpr int kThreads = 4;
  constexpr int kRounds = 100'000;
  // Fewer items than the threads hold at most, so that the pool runs empty now and then and
  // the same few items go round and round.
  rt::FixedPool<Item> pool(6);
  std::atomic<bool> shared{false};
  std::atomic<int> started{0};
  if (guarded) rt::test::StartWatching();
  std::vector<std::thread> threads;
  for (int t = 1; t <= kThreads; ++t)
    threads.emplace_back([&, t] {
      rt::RealTimeScope realTime;
      started.fetch_add(1);
      while (started.load() < kThreads) {
      }
      Item* held[2] = {};
      for (int round = 0; round < kRounds; ++round) {
        Item*& slot = held[round % 2];
        if (slot) {
          slot->owner.store(0);
          pool.Give(slot);
        }
        slot = pool.Take();
        if (slot && slot->owner.exchange(t) != 0) shared.store(true);
      }
      for (Item* item : held)
        if (item) {
          item->owner.store(0);
          pool.Give(item);
        }
    });
  for (auto& thread : threads) thread.join();
  if (guarded) {
    const std::vector<std::string> records = rt::test::StopWatching();
    EXPECT_TRUE(records.empty()) << records.front();
  }
  EXPECT_FALSE(shared.load()) << "an item was handed to two threads at once";
  std::set<Item*> all;
  for (std::uint32_t i = 0; i < pool.Capacity(); ++i) all.insert(pool.Take());
  EXPECT_EQ(all.size(), 6u) << "every item came back once";
  EXPECT_FALSE(all.count(nullptr));
  EXPECT_EQ(pool.Take(), nullptr);
}

} // namespace
