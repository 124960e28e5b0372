#pragma once
// The placeholder registry of the process: the handler registered under each placeholder
// text ("{?name}", braces included, compared byte for byte). A found handler is held under
// the registry's shared lock for as long as the caller keeps the answer, so a handler is never
// unregistered (and destroyed) while a page expands it. [any thread]

#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>

namespace pathwarden {

class PlaceholderHandler;

class PlaceholderRegistry {
 public:
  /// A lookup's answer: the handler (or none) and the lock that keeps it registered.
  class Found {
   public:
    Found(std::shared_lock<std::shared_mutex> lock, PlaceholderHandler* handler)
        : m_lock(std::move(lock)), m_handler(handler) {}
    explicit operator bool() const { return m_handler != nullptr; }
    PlaceholderHandler* operator->() const { return m_handler; }

   private:
    std::shared_lock<std::shared_mutex> m_lock;
    PlaceholderHandler* m_handler;
  };

  /// The registry of the process, made on first use.
  static PlaceholderRegistry& Process();

  /// Enters `handler` under `token`, replacing an entry of the token.
  void Register(const std::string& token, PlaceholderHandler* handler);
  /// Removes the entry of `token`, whatever handler it names; waits for expansions running.
  void Unregister(const std::string& token);
  /// The handler of `token`; hold the answer no longer than the expansion.
  Found Find(std::string_view token);

 private:
  std::shared_mutex m_lock;
  std::map<std::string, PlaceholderHandler*, std::less<>> m_handlers;
};

} // namespace pathwarden
