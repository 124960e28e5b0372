#include "song/CSongLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

using song::CSongLock;

namespace {

/// True when `f` has not finished after a short wait (it is blocked on the lock).
bool StillWaiting(std::future<void>& f) {
  return f.wait_for(std::chrono::milliseconds(50)) == std::future_status::timeout;
}

} // namespace

TEST(CSongLock, RecursiveWriterWithSharedRequestReleasesFully) {
  CSongLock lock;
  lock.Lock(1);
  lock.Lock(1);
  lock.Lock(0);  // becomes a third exclusive hold
  EXPECT_TRUE(lock.IsWriteLockedByCaller());
  lock.Unlock();
  lock.Unlock();
  auto reader = std::async(std::launch::async, [&] {
    lock.Lock(0);
    lock.Unlock();
  });
  EXPECT_TRUE(StillWaiting(reader));  // one exclusive hold is left
  lock.Unlock();
  reader.get();
  EXPECT_FALSE(lock.IsReadable());
}

TEST(CSongLock, ReadersShareAndOthersSeeItReadable) {
  CSongLock lock;
  lock.Lock(0);
  auto second = std::async(std::launch::async, [&] {
    lock.Lock(0);
    EXPECT_FALSE(lock.IsWriteLockedByCaller());
    lock.Unlock();
  });
  second.get();
  // A thread that holds nothing sees a shared lock as readable, and not write-locked.
  std::async(std::launch::async, [&] {
    EXPECT_TRUE(lock.IsReadable());
    EXPECT_FALSE(lock.IsWriteLockedByCaller());
  }).get();
  lock.Unlock();
}

TEST(CSongLock, WriteLockBelongsToTheWriterOnly) {
  CSongLock lock;
  lock.Lock(1);
  EXPECT_TRUE(lock.IsReadable());
  std::async(std::launch::async, [&] {
    EXPECT_FALSE(lock.IsWriteLockedByCaller());
    EXPECT_FALSE(lock.IsReadable());
  }).get();
  lock.Unlock();
}

TEST(CSongLock, WaitingReadersPassTogetherAfterTheWriter) {
  CSongLock lock;
  lock.Lock(1);
  std::atomic<int> inside{0};
  auto read = [&] {
    lock.Lock(0);
    ++inside;
    while (inside.load() < 2) std::this_thread::yield();  // both hold it at once
    lock.Unlock();
  };
  auto a = std::async(std::launch::async, read);
  auto b = std::async(std::launch::async, read);
  EXPECT_TRUE(StillWaiting(a));
  EXPECT_EQ(inside.load(), 0);
  lock.Unlock();
  a.get();
  b.get();
  EXPECT_EQ(inside.load(), 2);
}

TEST(CSongLock, UnlockOfAFreeLockChangesNothing) {
  CSongLock lock;
  lock.Unlock();
  lock.Lock(1);
  EXPECT_TRUE(lock.IsWriteLockedByCaller());
  lock.Unlock();
  EXPECT_FALSE(lock.IsReadable());
}

// Readers and recursive writers on several threads; the data they guard is a plain pair that
// writers keep equal. Under ThreadSanitizer any access outside the lock's ordering is reported.
TEST(CSongLockStress, ReadersAndRecursiveWritersKeepDataConsistent) {
  CSongLock lock;
  long first = 0;
  long second = 0;
  std::atomic<bool> torn{false};
  constexpr int kIterations = 2000;
  std::vector<std::thread> threads;
  for (int w = 0; w < 3; ++w) {
    threads.emplace_back([&] {
      for (int i = 0; i < kIterations; ++i) {
        lock.Lock(1);
        ++first;
        lock.Lock(0);  // a reader nested in a writer is one more exclusive hold
        lock.Lock(1);
        if (!lock.IsWriteLockedByCaller()) torn = true;
        ++second;
        lock.Unlock();
        lock.Unlock();
        lock.Unlock();
      }
    });
  }
  for (int r = 0; r < 4; ++r) {
    threads.emplace_back([&] {
      for (int i = 0; i < kIterations; ++i) {
        lock.Lock(0);
        if (first != second || !lock.IsReadable()) torn = true;
        lock.Unlock();
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_FALSE(torn.load());
  EXPECT_EQ(first, 3L * kIterations);
  EXPECT_EQ(second, first);
  EXPECT_FALSE(lock.IsReadable());
}
