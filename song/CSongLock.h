#pragma once
// CSongLock: the song's reader/writer lock. Readers take it shared, writers exclusive; a writer
// may take it again while it holds it, and a writer that asks for a shared hold gets one more
// exclusive hold instead, so that reading code can run inside changing code. Waiting writers do
// not stop new readers. A thread holding it shared must not ask for it exclusive (that waits
// for its own release).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace song {

class CSongLock {
 public:
  enum Mode : int { Shared = 0, Exclusive = 1 };

  CSongLock() = default;
  CSongLock(const CSongLock&) = delete;
  CSongLock& operator=(const CSongLock&) = delete;

  /// Takes a hold of `mode`; blocks until granted, no time-out. [any thread]
  void Lock(int mode);
  /// Releases one hold of whatever kind the lock is in; nothing on a free lock. [any thread]
  void Unlock();
  /// Held shared (by any thread) or exclusive by the calling thread. [any thread]
  bool IsReadable();
  /// Held exclusive by the calling thread. [any thread]
  bool IsWriteLockedByCaller();

 private:
  // Every change of the counts happens under m_mutex; the writer's id and the reader count are
  // also atomics so that the queries read them without taking the mutex.
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::atomic<std::thread::id> m_writer{};
  std::int32_t m_writerDepth = 0;
  std::atomic<std::int32_t> m_readers{0};
};

/// Takes the lock for a scope. [any thread]
class SongLockHold {
 public:
  SongLockHold(CSongLock& lock, int mode) : m_lock(lock) { m_lock.Lock(mode); }
  ~SongLockHold() { m_lock.Unlock(); }
  SongLockHold(const SongLockHold&) = delete;
  SongLockHold& operator=(const SongLockHold&) = delete;

 private:
  CSongLock& m_lock;
};

} // namespace song
