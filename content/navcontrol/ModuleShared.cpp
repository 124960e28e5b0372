/*
 * Keeps the shared state in function-local statics, created on first call and returned by
 * reference.
 */
#include "content/navcontrol/ModuleShared.h"

namespace navcontrol {

IUnknown*& RegisteredNavigationManager() {
  static IUnknown* manager = nullptr;
  return manager;
}

KeywordCache& ModuleKeywordCache() {
  static KeywordCache cache;
  return cache;
}

} // namespace navcontrol
