/*
 * Keeps the set of open key handles and resolves a handle plus a subkey path to a key. Handles are
 * heap-allocated RegKey objects, owned by the set from OpenHandle until CloseHandle; predefined
 * ones are static objects recognised by address. One mutex guards the set and the lifetime of its
 * entries.
 */
#include "platform/registry/internal/Handles.h"

#include "platform/registry/Names.h"

#include <mutex>
#include <unordered_set>

namespace registry::detail {

// Only the addresses of these three matter; Predefined and Resolve supply their root and access.
constinit RegKey classesRootKey{};
constinit RegKey currentUserKey{};
constinit RegKey localMachineKey{};

namespace {

std::mutex& HandlesMutex() {
  static std::mutex mutex;
  return mutex;
}

std::unordered_set<HKEY>& OpenHandles() {
  static std::unordered_set<HKEY> handles;
  return handles;
}

bool Predefined(HKEY key, KeyPath* path) {
  if (key == HKEY_CLASSES_ROOT) {
    *path = KeyPath{Root::Classes, {}};
  } else if (key == HKEY_CURRENT_USER) {
    *path = KeyPath{Root::User, {}};
  } else if (key == HKEY_LOCAL_MACHINE) {
    *path = KeyPath{Root::Machine, {}};
  } else {
    return false;
  }
  return true;
}

}  // namespace

HKEY OpenHandle(KeyPath path, REGSAM access) {
  auto* key = new RegKey{std::move(path), access};
  std::lock_guard<std::mutex> lock(HandlesMutex());
  // If the insert throws, the set does not own the key yet, so it is freed here.
  try {
    OpenHandles().insert(key);
  } catch (...) {
    delete key;
    throw;
  }
  return key;
}

bool CloseHandle(HKEY key) {
  KeyPath unused;
  if (Predefined(key, &unused)) {
    return true;
  }
  std::lock_guard<std::mutex> lock(HandlesMutex());
  // The pointer is only looked up, so an unknown or already closed handle is never dereferenced.
  if (OpenHandles().erase(key) == 0) {
    return false;
  }
  delete key;
  return true;
}

KeyPath ResolvedKey::Joined() const {
  KeyPath path = base;
  path.parts.insert(path.parts.end(), sub.begin(), sub.end());
  return path;
}

ResolvedKey Resolve(HKEY key, const char* subKey) {
  ResolvedKey r;
  if (Predefined(key, &r.base)) {
    r.access = KEY_ALL_ACCESS;
  } else {
    std::lock_guard<std::mutex> lock(HandlesMutex());
    if (OpenHandles().count(key) == 0) {
      r.code = ERROR_INVALID_HANDLE;
      return r;
    }
    // Copied under the lock, because another thread's CloseHandle could otherwise delete the key
    // during the read.
    r.base = key->path;
    r.access = key->access;
  }
  if (subKey != nullptr && !SplitKeyPath(subKey, &r.sub)) {
    r.code = ERROR_INVALID_PARAMETER;
  }
  return r;
}

}  // namespace registry::detail
