#include "platform/sys/ThreadPriority.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <thread>

namespace sys {
namespace {

TEST(ThreadPriority, ReportsWhatTheSystemGrantedAndReturnsToNormal) {
  std::thread([] {
    const ThreadPriority obtained = SetCurrentThreadPriority(ThreadPriority::RealTime);
    EXPECT_EQ(obtained, CurrentThreadPriority());
    const int policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
    EXPECT_EQ(obtained == ThreadPriority::RealTime, policy == SCHED_FIFO);
    if (obtained == ThreadPriority::Normal) {
      GTEST_LOG_(INFO) << "real-time scheduling is not permitted here; the thread stays normal";
    }
    EXPECT_EQ(SetCurrentThreadPriority(ThreadPriority::Normal), ThreadPriority::Normal);
    EXPECT_EQ(sched_getscheduler(0) & ~SCHED_RESET_ON_FORK, SCHED_OTHER);
  }).join();
}

} // namespace
} // namespace sys
