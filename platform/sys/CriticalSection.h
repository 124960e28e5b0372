#pragma once
// Recursive critical sections with a scoped guard.

#include <mutex>

namespace sys {

/// A recursive lock: the owning thread may enter again and must leave as often as it
/// entered. Real-time threads use only TryEnter on sections that other threads hold.
class CriticalSection {
public:
  CriticalSection() = default;
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  /// Waits until this thread owns the section. [any thread]
  void Enter() { m_mutex.lock(); }

  /// Takes the section when it is free or already ours; false, without waiting, when another
  /// thread owns it. [any thread, real-time safe]
  bool TryEnter() { return m_mutex.try_lock(); }

  /// Leaves once; the owner only. [owning thread]
  void Leave() { m_mutex.unlock(); }

  /// BasicLockable names, so std::unique_lock and std::scoped_lock work on it.
  void lock() { Enter(); }
  void unlock() { Leave(); }
  bool try_lock() { return TryEnter(); }

private:
  std::recursive_mutex m_mutex;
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
