#include "platform/sys/MessageTarget.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace sys {

namespace {

struct TargetRegistry {
  std::mutex mutex;
  std::uintptr_t lastId = 0;
  std::unordered_map<std::uintptr_t, std::shared_ptr<MessageTarget>> targets;
};

// Never destroyed: at exit it may still hold targets of modules already unloaded, whose
// destructors can no longer run.
TargetRegistry& Registry() {
  static TargetRegistry& registry = *new TargetRegistry;
  return registry;
}

// The registered target, kept alive by the returned reference while the caller uses it.
std::shared_ptr<MessageTarget> Lookup(HWND window) {
  TargetRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  const auto found = registry.targets.find(reinterpret_cast<std::uintptr_t>(window));
  return found == registry.targets.end() ? nullptr : found->second;
}

} // namespace

HWND RegisterMessageTarget(std::shared_ptr<MessageTarget> target) {
  if (!target) {
    return nullptr;
  }
  TargetRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  const std::uintptr_t id = ++registry.lastId;
  registry.targets.emplace(id, std::move(target));
  return reinterpret_cast<HWND>(id);
}

bool UnregisterMessageTarget(HWND window) {
  std::shared_ptr<MessageTarget> removed; // released after the lock
  TargetRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  const auto found = registry.targets.find(reinterpret_cast<std::uintptr_t>(window));
  if (found == registry.targets.end()) {
    return false;
  }
  removed = std::move(found->second);
  registry.targets.erase(found);
  return true;
}

BOOL IsWindow(HWND window) {
  return Lookup(window) ? TRUE : FALSE;
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const std::shared_ptr<MessageTarget> target = Lookup(window);
  return target && target->Post(message, wParam, lParam) ? TRUE : FALSE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const std::shared_ptr<MessageTarget> target = Lookup(window);
  return target ? target->Send(message, wParam, lParam) : 0;
}

} // namespace sys
