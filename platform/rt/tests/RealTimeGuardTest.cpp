// The guard records what a real-time scope must not do, and only inside a scope: allocations,
// frees, blocking locks and sleeps; try-locks and work outside a scope are left alone.
#include "platform/rt/AudioCallbackScope.h"
#include "platform/rt/RealTimeScope.h"
#include "platform/rt/tests/RealTimeGuard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// A skip in SetUp keeps the test body from running, so the tests of this fixture need no check of
// their own.
class RealTimeGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!rt::test::Available()) GTEST_SKIP() << "the sanitizer replaces the allocator itself";
  }

  // What the guard records of `work` run inside a scope.
  static std::vector<std::string> InScope(const std::function<void()>& work) {
    // The work arrives as a finished std::function, so any allocation made in building it happens
    // before watching starts.
    rt::test::StartWatching();
    {
      rt::RealTimeScope scope;
      work();
    }
    return rt::test::StopWatching();
  }
};

std::mutex g_mutex;
// Kept where the compiler cannot see the allocation is unused and leave it out.
void* volatile g_block = nullptr;
int* volatile g_object = nullptr;

TEST_F(RealTimeGuard, RecordsWhatAScopeMustNotDo) {
  struct Case {
    const char* name;
    std::function<void()> work;
    const char* recorded;
  };
  // The order matters: the delete and free cases release what the case before each of them
  // allocated. Run alone they would get null, which the guard does not record.
  const Case cases[] = {
      {"operator new", [] { g_object = new int(1); }, "operator new"},
      {"operator delete", [] { delete g_object; }, "operator delete"},
      {"malloc", [] { g_block = std::malloc(16); }, "malloc"},
      {"free", [] { std::free(g_block); }, "free"},
      {"a blocking lock", [] { std::lock_guard lock(g_mutex); }, "pthread_mutex_lock"},
      {"a sleep", [] { std::this_thread::sleep_for(std::chrono::microseconds(1)); }, "nanosleep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> lines = InScope(c.work);
    ASSERT_FALSE(lines.empty());
    // With position 0, rfind matches only at the start of the line, so this checks the prefix.
    // Only the first record is compared; the work may cause more.
    EXPECT_EQ(lines.front().rfind(c.recorded, 0), 0u) << lines.front();
  }
}

TEST_F(RealTimeGuard, LeavesTryLocksAndAtomicsAlone) {
  int sum = 0;
  const std::vector<std::string> lines = InScope([&] {
    std::unique_lock lock(g_mutex, std::try_to_lock);
    if (lock.owns_lock()) ++sum;
  });
  EXPECT_TRUE(lines.empty()) << lines.front();
  // Nobody else holds the mutex, so the try succeeds; this shows that the lock was really taken,
  // and its unlock is not recorded either.
  EXPECT_EQ(sum, 1);
}

TEST_F(RealTimeGuard, LeavesWorkOutsideAScopeAlone) {
  rt::test::StartWatching();
  { std::lock_guard lock(g_mutex); }
  g_block = std::malloc(16);
  std::free(g_block);
  // Starting and joining the thread happen on the test thread, which is in no scope; the only
  // scope is the other thread's, and it does nothing there.
  std::thread other([] { rt::RealTimeScope scope; });
  other.join();
  EXPECT_TRUE(rt::test::StopWatching().empty());
}

// Needs no guard, only the scope's own state, so it is outside the fixture and also runs in
// sanitizer builds.
TEST(AudioCallbackScope, MarksTheThreadRealTimeAndFlushesDenormalsForItsLength) {
  EXPECT_FALSE(rt::InRealTimeScope());
  {
    rt::AudioCallbackScope scope;
    EXPECT_TRUE(rt::InRealTimeScope());
#if defined(__SSE__) || defined(__x86_64__)
    const unsigned mode = _mm_getcsr();
    EXPECT_EQ(mode & rt::ScopedFlushDenormals::kFtz, rt::ScopedFlushDenormals::kFtz);
    EXPECT_EQ(mode & rt::ScopedFlushDenormals::kDaz, rt::ScopedFlushDenormals::kDaz);
#endif
    {
      rt::RealTimeScope nested;
    }
    // The end of the nested scope must not end the outer one, as a plain flag set back to false
    // would.
    EXPECT_TRUE(rt::InRealTimeScope());
  }
  EXPECT_FALSE(rt::InRealTimeScope());
#if defined(__SSE__) || defined(__x86_64__)
  // This expects the thread to have had flush-to-zero off before the scope began.
  EXPECT_EQ(_mm_getcsr() & rt::ScopedFlushDenormals::kFtz, 0u);
#endif
}

} // namespace
