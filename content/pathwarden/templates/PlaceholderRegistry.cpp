/*
 * Maps placeholder texts to live handlers under a reader-writer lock that lookups share and
 * changes take alone.
 */
#include "content/pathwarden/templates/PlaceholderRegistry.h"

namespace pathwarden {

PlaceholderRegistry& PlaceholderRegistry::Process() {
  // A function-local static: made under the compiler's creation lock, destroyed at unload.
  static PlaceholderRegistry registry;
  return registry;
}

void PlaceholderRegistry::Register(const std::string& token, PlaceholderHandler* handler) {
  std::unique_lock lock(m_lock);
  m_handlers[token] = handler;
}

void PlaceholderRegistry::Unregister(const std::string& token) {
  std::unique_lock lock(m_lock);
  m_handlers.erase(token);
}

PlaceholderRegistry::Found PlaceholderRegistry::Find(std::string_view token) {
  std::shared_lock lock(m_lock);
  const auto entry = m_handlers.find(token);
  PlaceholderHandler* handler = entry == m_handlers.end() ? nullptr : entry->second;
  // The shared lock travels with the answer even on a miss, so a thread must drop its answer
  // before it registers or unregisters, or it would wait for itself.
  return Found(std::move(lock), handler);
}

} // namespace pathwarden
