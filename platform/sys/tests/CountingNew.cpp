/*
 * Replaces the plain, array and nothrow forms of operator new and their deletes for the whole
 * program, on top of malloc and free. The new forms all end in Allocate, which counts a request
 * only while the switch is on.
 */
#include "platform/sys/tests/CountingNew.h"

#include <cstdlib>
#include <new>

#if defined(__GNUC__) && !defined(__clang__)
// The replacements below pair malloc with free themselves; gcc cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace sys::test {
std::atomic<bool> g_countAllocations{false};
std::atomic<long> g_allocationCount{0};
} // namespace sys::test

namespace {

void* Allocate(std::size_t size) noexcept {
  // Relaxed order is enough for a bare tally. A request is counted before malloc runs, so a
  // failing one counts too.
  if (sys::test::g_countAllocations.load(std::memory_order_relaxed))
    sys::test::g_allocationCount.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which callers would take for exhausted memory.
  return std::malloc(size == 0 ? 1 : size);
}

} // namespace

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
