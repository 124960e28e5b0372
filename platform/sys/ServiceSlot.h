#pragma once
// A process-wide service that tests and the user interface replace: the current
// implementation with a default to fall back on, and a guard that installs one for a scope.

#include <atomic>

namespace sys {

/// The current implementation of `Service`, `fallback` until another is set.
template <class Service>
class ServiceSlot {
public:
  explicit ServiceSlot(Service& fallback) : m_fallback(fallback), m_current(&fallback) {}

  /// Makes `service` current (null: the fallback) and returns the one it replaces, never
  /// null. [any thread]
  Service* Set(Service* service) { return m_current.exchange(service ? service : &m_fallback); }

  /// The current implementation. [any thread]
  Service& Get() const { return *m_current.load(); }

private:
  Service& m_fallback;
  std::atomic<Service*> m_current;
};

/// Installs a service through `Install` (a Set...Service function) for the lifetime of the
/// guard, then puts the previous one back.
template <class Service, Service* (*Install)(Service*)>
class ScopedService {
public:
  explicit ScopedService(Service& service) : m_previous(Install(&service)) {}
  ~ScopedService() { Install(m_previous); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

private:
  Service* m_previous;
};

} // namespace sys
