#pragma once
// Scheduling class of the calling thread: real-time (SCHED_FIFO) where the system allows it,
// otherwise normal. Raising never fails the caller; it reports what it obtained.

namespace sys {

/// The scheduling a thread asks for or obtained.
enum class ThreadPriority {
  Normal,   ///< the default time-sharing class (SCHED_OTHER)
  RealTime, ///< first-in first-out real-time class (SCHED_FIFO), for audio and clock threads
};

/// The SCHED_FIFO level asked for real-time threads; lowered to the process's RLIMIT_RTPRIO
/// when that is smaller, and clamped to the system's range.
inline constexpr int kRealTimeLevel = 70;

/// Puts the calling thread into `wanted` and returns what it obtained: RealTime only when the
/// system granted SCHED_FIFO (a privilege, CAP_SYS_NICE or an RLIMIT_RTPRIO above 0), Normal
/// otherwise. Threads this one forks or spawns do not inherit real-time scheduling.
/// [any thread, for itself]
ThreadPriority SetCurrentThreadPriority(ThreadPriority wanted);

/// The calling thread's present scheduling. [any thread]
ThreadPriority CurrentThreadPriority();

} // namespace sys
