/*
 * Hands out message numbers from a mutex-guarded map that lives as long as the process.
 */
#include "platform/sys/RegisteredMessage.h"

#include <map>
#include <mutex>
#include <string>

namespace sys {

UINT RegisterWindowMessage(const char* name) {
  if (name == nullptr || *name == '\0') return 0;
  static std::mutex lock;
  static std::map<std::string, UINT> numbers;
  std::lock_guard guard(lock);
  auto found = numbers.find(name);
  if (found != numbers.end()) return found->second;
  // Entries are never removed, so the first name gets 0xC000 and the third 0xC002.
  const UINT next = 0xC000u + static_cast<UINT>(numbers.size());
  if (next > 0xFFFFu) return 0;
  numbers.emplace(name, next);
  return next;
}

} // namespace sys
