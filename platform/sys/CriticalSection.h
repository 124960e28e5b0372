#pragma once
// Recursive critical sections with a scoped guard.

#include <atomic>
#include <mutex>
#include <thread>

namespace sys {

/// A recursive lock: the owning thread may enter again and must leave as often as it
/// entered. Entering a section the thread already owns never touches the lock, so a
/// real-time thread that took a section with TryEnter may call code that enters it again.
/// Real-time threads use only TryEnter on sections that other threads hold.
class CriticalSection {
public:
  CriticalSection() = default;
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  /// Waits until this thread owns the section. [any thread]
  void Enter() {
    if (OwnedHere()) {
      ++m_depth;
      return;
    }
    m_mutex.lock();
    Own();
  }

  /// Takes the section when it is free or already ours; false, without waiting, when another
  /// thread owns it. [any thread, real-time safe]
  bool TryEnter() {
    if (OwnedHere()) {
      ++m_depth;
      return true;
    }
    if (!m_mutex.try_lock()) {
      return false;
    }
    Own();
    return true;
  }

  /// Leaves once; the owner only. [owning thread]
  void Leave() {
    if (--m_depth == 0) {
      m_owner.store(std::thread::id(), std::memory_order_relaxed);
      m_mutex.unlock();
    }
  }

  /// BasicLockable names, so std::unique_lock and std::scoped_lock work on it.
  void lock() { Enter(); }
  void unlock() { Leave(); }
  bool try_lock() { return TryEnter(); }

private:
  // Only the owner stores its own id, and it clears it before unlocking, so no other thread
  // ever reads its own id here.
  bool OwnedHere() const { return m_owner.load(std::memory_order_relaxed) == std::this_thread::get_id(); }
  void Own() {
    m_owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    m_depth = 1;
  }

  std::mutex m_mutex;
  std::atomic<std::thread::id> m_owner{};
  unsigned m_depth = 0; ///< the owner's entries
};

/// Enters a section for the lifetime of the guard and leaves it on every return path.
class CriticalSectionLock {
public:
  /// Enters `section`, waiting as long as needed. [any thread]
  explicit CriticalSectionLock(CriticalSection& section) : m_section(section) { m_section.Enter(); }
  ~CriticalSectionLock() { m_section.Leave(); }
  CriticalSectionLock(const CriticalSectionLock&) = delete;
  CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
  CriticalSection& m_section;
};

} // namespace sys
