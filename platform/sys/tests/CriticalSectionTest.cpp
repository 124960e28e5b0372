/*
 * Tests recursion, exclusion of other threads and the scope guard of the critical section. The
 * first two tests probe from a fresh thread, because a try by the owner itself would succeed.
 */
#include "platform/sys/CriticalSection.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace sys {
namespace {

bool TryEnterOnOtherThread(CriticalSection& section) {
  bool entered = false;
  // The join comes before the return, so the plain bool is written and read without a race.
  std::thread([&] {
    entered = section.TryEnter();
    if (entered) {
      section.Leave();
    }
  }).join();
  return entered;
}

TEST(CriticalSection, OwnerMayEnterAgainAndOthersWaitUntilTheLastLeave) {
  CriticalSection section;
  section.Enter();
  EXPECT_TRUE(section.TryEnter()) << "recursive for its owner";
  EXPECT_FALSE(TryEnterOnOtherThread(section));
  // Two enters need two leaves: after the first one the owner still holds the section.
  section.Leave();
  EXPECT_FALSE(TryEnterOnOtherThread(section)) << "still held once";
  section.Leave();
  EXPECT_TRUE(TryEnterOnOtherThread(section));
}

TEST(CriticalSection, GuardLeavesOnScopeExit) {
  CriticalSection section;
  {
    CriticalSectionLock guard(section);
    EXPECT_FALSE(TryEnterOnOtherThread(section));
  }
  EXPECT_TRUE(TryEnterOnOtherThread(section));
}

TEST(CriticalSection, KeepsThreadsOutOfEachOther) {
  CriticalSection section;
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        CriticalSectionLock guard(section);
        // A plain long, so a lost update would leave the sum below 80000.
        ++counter;
      }
    });
  }
  for (std::thread& t : threads) {
    t.join();
  }
  EXPECT_EQ(counter, 4 * 20000);
}

} // namespace
} // namespace sys
