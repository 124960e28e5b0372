#pragma once
// A test binary that links zolm_counting_new has every operator new of the process counted
// while the switch is on, so that a test can show that a stretch of code allocates nothing.

#include <atomic>

namespace sys::test {

/// While true, each operator new (plain, array, nothrow) adds one to g_allocationCount.
extern std::atomic<bool> g_countAllocations;
extern std::atomic<long> g_allocationCount;

} // namespace sys::test
