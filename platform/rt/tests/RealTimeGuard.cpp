/*
 * Defines the C library's allocation, blocking and file functions again, together with operator
 * new and delete, so that calls in the process land here first. Each replacement passes its name
 * and its caller's address to Note and then forwards to the real function, so behaviour stays the
 * same whether or not anything is recorded. Note fills a fixed table only while watching is on and
 * the calling thread is in a real-time scope. StartWatching empties the table, and StopWatching
 * turns it into text once recording is off, since making text allocates.
 */
#include "platform/rt/tests/RealTimeGuard.h"

#include "platform/rt/RealTimeScope.h"
#include "platform/sys/Sanitizers.h"

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <pthread.h>
#include <semaphore.h>
#include <sys/epoll.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

#if defined(__GNUC__) && !defined(__clang__)
// The replacements below pair the C library's allocator with free themselves.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

// This is used both in #if and as an expression in Available(), so the two sanitizer macros must
// be defined as numbers.
#define ZOLM_RT_GUARD (!(ZOLM_ASAN || ZOLM_TSAN))

extern "C" {
// The allocator is reached through these glibc names and not through dlsym, because dlsym may
// itself allocate and would then re-enter the replacement that is still looking for its target.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
}

namespace rt::test {

namespace {

// Holds only a string literal and a raw address, so that making a record allocates nothing; the
// address is turned into names later, in Describe.
struct Record {
  const char* what;
  void* caller;
};

// Calls beyond this many are still counted but not stored: 70 calls give 64 lines and then "6
// more".
constexpr int kMostRecords = 64;
std::atomic<bool> g_watching{false};
std::atomic<int> g_count{0};
Record g_records[kMostRecords];

// Records a call made inside a real-time scope while watching; allocates nothing.
[[maybe_unused]] inline void Note(const char* what, void* caller) {
  if (!g_watching.load(std::memory_order_relaxed) || !InRealTimeScope()) return;
  // The atomic increment gives each call an index of its own, so threads recording at once never
  // write the same slot.
  const int index = g_count.fetch_add(1, std::memory_order_relaxed);
  if (index < kMostRecords) g_records[index] = {what, caller};
}

// Allocates, so it runs only after watching has stopped. When dladdr finds no module for the
// address, the line is just the name of the call.
std::string Describe(const Record& record) {
  std::string line = record.what;
  Dl_info info{};
  if (dladdr(record.caller, &info) != 0) {
    line += " from ";
    line += info.dli_fname ? info.dli_fname : "?";
    if (info.dli_sname) {
      line += " (";
      line += info.dli_sname;
      line += ")";
    }
    char offset[32];
    // The offset is counted from the module's load address, so it stays the same wherever the
    // module is loaded: a caller at 0x401234 in a module at 0x400000 gives +0x1234.
    std::snprintf(offset, sizeof offset, " +%#zx",
                  static_cast<std::size_t>(static_cast<char*>(record.caller) - static_cast<char*>(info.dli_fbase)));
    line += offset;
  }
  return line;
}

// The next definition of a replaced function: the C library's own.
template <class F>
F Next(const char* name) {
  // RTLD_NEXT searches the modules after this one, so the lookup does not find the replacement
  // itself, which would call itself forever.
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
template <class F>
F NextVersion(const char* name, const char* version) {
  // Where the C library has no such version of the symbol, as on platforms that began with a later
  // one, the default definition is used.
  void* found = dlvsym(RTLD_NEXT, name, version);
  return reinterpret_cast<F>(found ? found : dlsym(RTLD_NEXT, name));
}

} // namespace

bool Available() { return ZOLM_RT_GUARD != 0; }

void StartWatching() {
  // The count is reset before recording is switched on, so that a call noted early is not wiped
  // out.
  g_count.store(0);
  g_watching.store(true);
}

// The records are plain memory, so threads that made calls in a scope must have been joined, or
// otherwise synchronised with, before this reads them.
std::vector<std::string> StopWatching() {
  g_watching.store(false);
  const int count = g_count.load();
  std::vector<std::string> lines;
  for (int i = 0; i < count && i < kMostRecords; ++i) lines.push_back(Describe(g_records[i]));
  if (count > kMostRecords) lines.push_back(std::to_string(count - kMostRecords) + " more");
  return lines;
}

} // namespace rt::test

#if ZOLM_RT_GUARD

using rt::test::Note;

// A macro and not a function, because the address must be that of the caller of the replacement;
// inside a helper it would point back into the replacement.
#define CALLER __builtin_return_address(0)

namespace {

// The C library's definitions, found once before main (Resolve) or at the first call, so that
// no lookup happens inside a scope. A race between two first calls stores the same address.
template <class F>
F Real(F& slot, const char* name) {
  if (!slot) slot = rt::test::Next<F>(name);
  return slot;
}
// The condition calls have an older version of their own; the current one is GLIBC_2.3.2.
template <class F>
F RealVersion(F& slot, const char* name) {
  if (!slot) slot = rt::test::NextVersion<F>(name, "GLIBC_2.3.2");
  return slot;
}

// These are null before any constructor runs, so a call that arrives earlier than Resolve, from
// another initialiser, still does its own lookup.
decltype(&::pthread_mutex_lock) g_pthread_mutex_lock;
decltype(&::pthread_rwlock_rdlock) g_pthread_rwlock_rdlock;
decltype(&::pthread_rwlock_wrlock) g_pthread_rwlock_wrlock;
decltype(&::pthread_cond_wait) g_pthread_cond_wait;
decltype(&::pthread_cond_timedwait) g_pthread_cond_timedwait;
decltype(&::pthread_join) g_pthread_join;
decltype(&::sem_wait) g_sem_wait;
decltype(&::nanosleep) g_nanosleep;
decltype(&::clock_nanosleep) g_clock_nanosleep;
decltype(&::usleep) g_usleep;
decltype(&::poll) g_poll;
decltype(&::select) g_select;
decltype(&::epoll_wait) g_epoll_wait;
decltype(&::read) g_read;
decltype(&::write) g_write;
decltype(&::fsync) g_fsync;
int (*g_open)(const char*, int, ...);

// A new replacement needs its line here too, or its first call may do the lookup inside a scope.
[[gnu::constructor]] void Resolve() {
  Real(g_pthread_mutex_lock, "pthread_mutex_lock");
  Real(g_pthread_rwlock_rdlock, "pthread_rwlock_rdlock");
  Real(g_pthread_rwlock_wrlock, "pthread_rwlock_wrlock");
  RealVersion(g_pthread_cond_wait, "pthread_cond_wait");
  RealVersion(g_pthread_cond_timedwait, "pthread_cond_timedwait");
  Real(g_pthread_join, "pthread_join");
  Real(g_sem_wait, "sem_wait");
  Real(g_nanosleep, "nanosleep");
  Real(g_clock_nanosleep, "clock_nanosleep");
  Real(g_usleep, "usleep");
  Real(g_poll, "poll");
  Real(g_select, "select");
  Real(g_epoll_wait, "epoll_wait");
  Real(g_read, "read");
  Real(g_write, "write");
  Real(g_fsync, "fsync");
  Real(g_open, "open");
}
} // namespace

extern "C" {

void* malloc(std::size_t size) {
  Note("malloc", CALLER);
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  Note("calloc", CALLER);
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  Note("realloc", CALLER);
  return __libc_realloc(p, size);
}
void free(void* p) {
  // Freeing null does nothing, so it is not recorded as a violation.
  if (p) Note("free", CALLER);
  __libc_free(p);
}

int pthread_mutex_lock(pthread_mutex_t* mutex) {
  Note("pthread_mutex_lock", CALLER);
  return Real(g_pthread_mutex_lock, "pthread_mutex_lock")(mutex);
}
int pthread_rwlock_rdlock(pthread_rwlock_t* lock) {
  Note("pthread_rwlock_rdlock", CALLER);
  return Real(g_pthread_rwlock_rdlock, "pthread_rwlock_rdlock")(lock);
}
int pthread_rwlock_wrlock(pthread_rwlock_t* lock) {
  Note("pthread_rwlock_wrlock", CALLER);
  return Real(g_pthread_rwlock_wrlock, "pthread_rwlock_wrlock")(lock);
}
int pthread_cond_wait(pthread_cond_t* cond, pthread_mutex_t* mutex) {
  Note("pthread_cond_wait", CALLER);
  return RealVersion(g_pthread_cond_wait, "pthread_cond_wait")(cond, mutex);
}
int pthread_cond_timedwait(pthread_cond_t* cond, pthread_mutex_t* mutex, const struct timespec* until) {
  Note("pthread_cond_timedwait", CALLER);
  return RealVersion(g_pthread_cond_timedwait, "pthread_cond_timedwait")(cond, mutex, until);
}
int pthread_join(pthread_t thread, void** result) {
  Note("pthread_join", CALLER);
  return Real(g_pthread_join, "pthread_join")(thread, result);
}
int sem_wait(sem_t* semaphore) {
  Note("sem_wait", CALLER);
  return Real(g_sem_wait, "sem_wait")(semaphore);
}
int nanosleep(const struct timespec* duration, struct timespec* left) {
  Note("nanosleep", CALLER);
  return Real(g_nanosleep, "nanosleep")(duration, left);
}
int clock_nanosleep(clockid_t clock, int flags, const struct timespec* duration, struct timespec* left) {
  Note("clock_nanosleep", CALLER);
  return Real(g_clock_nanosleep, "clock_nanosleep")(clock, flags, duration, left);
}
int usleep(useconds_t microseconds) {
  Note("usleep", CALLER);
  return Real(g_usleep, "usleep")(microseconds);
}
int poll(struct pollfd* fds, nfds_t count, int timeoutMs) {
  Note("poll", CALLER);
  return Real(g_poll, "poll")(fds, count, timeoutMs);
}
int select(int count, fd_set* read, fd_set* write, fd_set* except, struct timeval* timeout) {
  Note("select", CALLER);
  return Real(g_select, "select")(count, read, write, except, timeout);
}
int epoll_wait(int fd, struct epoll_event* events, int most, int timeoutMs) {
  Note("epoll_wait", CALLER);
  return Real(g_epoll_wait, "epoll_wait")(fd, events, most, timeoutMs);
}
ssize_t read(int fd, void* buffer, std::size_t count) {
  Note("read", CALLER);
  return Real(g_read, "read")(fd, buffer, count);
}
ssize_t write(int fd, const void* buffer, std::size_t count) {
  Note("write", CALLER);
  return Real(g_write, "write")(fd, buffer, count);
}
int fsync(int fd) {
  Note("fsync", CALLER);
  return Real(g_fsync, "fsync")(fd);
}
int open(const char* path, int flags, ...) {
  Note("open", CALLER);
  int mode = 0;
  // The mode argument exists only when a file may be created, and reading it otherwise is
  // undefined. O_TMPFILE shares bits with O_DIRECTORY, so the whole mask is compared: opening a
  // plain directory must not count as passing a mode.
  if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list arguments;
    va_start(arguments, flags);
    mode = va_arg(arguments, int);
    va_end(arguments);
  }
  return Real(g_open, "open")(path, flags, mode);
}

} // extern "C"

// operator new and delete are recorded where they are called from, not from inside the
// standard library's own operator new.
namespace {
// The caller comes in as a parameter, since CALLER used here would name operator new. Zero bytes
// become one, because malloc(0) may return null and operator new would take that for a failure.
void* Allocate(std::size_t size, void* caller) noexcept {
  Note("operator new", caller);
  return __libc_malloc(size == 0 ? 1 : size);
}
void Release(void* p, void* caller) noexcept {
  if (p) Note("operator delete", caller);
  __libc_free(p);
}
} // namespace

void* operator new(std::size_t size) {
  if (void* p = Allocate(size, CALLER)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size, CALLER)) return p;
  throw std::bad_alloc();
}
// The nothrow forms hand a null result to the caller where the forms above throw.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, CALLER); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, CALLER); }
void operator delete(void* p) noexcept { Release(p, CALLER); }
void operator delete[](void* p) noexcept { Release(p, CALLER); }
// The size is not needed: the C library's free finds it from the pointer.
void operator delete(void* p, std::size_t) noexcept { Release(p, CALLER); }
void operator delete[](void* p, std::size_t) noexcept { Release(p, CALLER); }

#endif // ZOLM_RT_GUARD
