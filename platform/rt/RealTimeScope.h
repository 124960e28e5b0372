#pragma once
// The real-time scope: a per-thread mark set for the length of each real-time callback (the
// audio block, the clock tick, the MIDI output pump). Code that may run on either kind of
// thread asks InRealTimeScope() to choose a try-lock over a blocking one, and the tests' guard
// (platform/rt/tests/RealTimeGuard.h) records every allocation, blocking lock or blocking call
// made while the mark is set. The mark lives in the shared library zolm_rt, so every module of
// a process sees the one mark of its thread.

namespace rt {

/// True while the calling thread is inside a RealTimeScope. Allocates nothing. [any thread]
bool InRealTimeScope() noexcept;

/// Marks the calling thread real-time while it lives. Scopes nest: the mark stays until the
/// outermost one ends. [real-time thread]
class RealTimeScope {
 public:
  RealTimeScope() noexcept;
  ~RealTimeScope();
  RealTimeScope(const RealTimeScope&) = delete;
  RealTimeScope& operator=(const RealTimeScope&) = delete;
};

} // namespace rt
