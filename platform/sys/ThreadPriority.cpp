#include "platform/sys/ThreadPriority.h"

#include <algorithm>
#include <sched.h>
#include <sys/resource.h>

namespace sys {

namespace {

// Sets the calling thread (pid 0 means the caller on Linux) to SCHED_FIFO at `level`.
bool TryRealTime(int level) {
  sched_param param{};
  param.sched_priority = level;
  return sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &param) == 0;
}

} // namespace

ThreadPriority SetCurrentThreadPriority(ThreadPriority wanted) {
  if (wanted == ThreadPriority::RealTime) {
    const int level = std::clamp(kRealTimeLevel, sched_get_priority_min(SCHED_FIFO),
                                 sched_get_priority_max(SCHED_FIFO));
    if (!TryRealTime(level)) {
      // Without the privilege an unprivileged user may still use levels up to RLIMIT_RTPRIO.
      rlimit limit{};
      if (getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur > 0 &&
          limit.rlim_cur < static_cast<rlim_t>(level)) {
        TryRealTime(static_cast<int>(limit.rlim_cur));
      }
    }
  } else {
    sched_param param{};
    sched_setscheduler(0, SCHED_OTHER | SCHED_RESET_ON_FORK, &param);
  }
  return CurrentThreadPriority();
}

ThreadPriority CurrentThreadPriority() {
  const int policy = sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
  return policy == SCHED_FIFO || policy == SCHED_RR ? ThreadPriority::RealTime
                                                    : ThreadPriority::Normal;
}

} // namespace sys
