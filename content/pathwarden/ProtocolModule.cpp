/*
 * Holds the process-wide services behind the content protocol, and a map from URL to cache file.
 * ProtocolModuleInit borrows the services it is given or creates its own, the getters hand out
 * plain pointers to them, and ProtocolModuleTerm lets them go, so a pointer from a getter must not
 * be used after that. The cache map has its own lock; the service state has none, so starting and
 * ending must not overlap with the getters.
 */
#include "content/pathwarden/ProtocolModule.h"

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/resources/IAssetshelf.h"
#include "platform/com/ComRuntime.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace pathwarden {
namespace {

// `access` and `parser` are the pointers the getters return. They refer either to the caller's
// objects, which must then outlive the module's use, or to `ownAccess` and `ownParser`, which are
// filled only when no store was given.
struct ModuleState {
  com::ComPtr<IPackageStore> store;
  navigation::CPackageAccess* access = nullptr;
  navigation::CPackageLayoutParser* parser = nullptr;
  std::unique_ptr<navigation::CPackageAccess> ownAccess;
  std::unique_ptr<navigation::CPackageLayoutParser> ownParser;
  com::ComPtr<IAssetshelf> assetshelf;
  com::ComPtr<ICrateshelfAccess> library;
};

ModuleState& State() {
  static ModuleState state;
  return state;
}

std::atomic<bool> g_initialised{false};

std::mutex& CacheFileLock() {
  static std::mutex lock;
  return lock;
}

std::unordered_map<std::string, std::string>& CacheFiles() {
  static std::unordered_map<std::string, std::string> files(257);
  return files;
}

} // namespace

void ProtocolModuleInit(const ProtocolServices& services) {
  ModuleState& state = State();
  g_initialised = true;
  // The store decides for all three: when it is given, the access and parser are taken from the
  // caller as they are, even if null.
  if (services.store) {
    state.store = com::ComPtr<IPackageStore>(services.store);
    state.access = services.access;
    state.parser = services.parser;
  } else {
    com::CreateInstance(store::kClsidSecurityOb, state.store);
    state.ownAccess = std::make_unique<navigation::CPackageAccess>();
    // Built from the bottom up: the access object needs the store, and the parser needs the access
    // object.
    state.ownAccess->SetPackageStore(state.store.Get());
    state.ownParser = std::make_unique<navigation::CPackageLayoutParser>();
    state.ownParser->SetPackageAccess(state.ownAccess.get());
    state.access = state.ownAccess.get();
    state.parser = state.ownParser.get();
  }
  state.assetshelf = com::ComPtr<IAssetshelf>(services.assetshelf);
  // The asset shelf and the library are chosen one by one, so a caller may supply either and have
  // the other created.
  if (!state.assetshelf) com::CreateInstance(resources::kClsidResources, state.assetshelf);
  state.library = com::ComPtr<ICrateshelfAccess>(services.library);
  if (!state.library) com::CreateInstance(kCrateshelfClassId, state.library);
}

void ProtocolModuleTerm() {
  DeleteCacheFiles();
  g_initialised = false;
  ModuleState& state = State();
  state.store.Reset();
  state.access = nullptr;
  state.parser = nullptr;
  // The parser goes before the access object it was given a pointer to.
  state.ownParser.reset();
  state.ownAccess.reset();
  state.library.Reset();
  state.assetshelf.Reset();
}

void DeleteCacheFiles() {
  std::lock_guard<std::mutex> guard(CacheFileLock());
  // The lock is held while the files are deleted, so no other thread can record a path between the
  // deletion and the clearing of the map.
  for (const auto& [url, path] : CacheFiles()) std::remove(path.c_str());
  CacheFiles().clear();
}

void RecordCacheFile(const std::string& url, const std::string& path) {
  std::lock_guard<std::mutex> guard(CacheFileLock());
  // emplace leaves an existing entry alone and returns it, so the old path is still known below.
  // Recording the same path again deletes nothing, because that file is the current one.
  auto [entry, added] = CacheFiles().emplace(url, path);
  // A second cache file of the same URL replaces the first, which is deleted at once.
  if (!added && entry->second != path) {
    std::remove(entry->second.c_str());
    entry->second = path;
  }
}

bool IsProtocolModuleInitialised() { return g_initialised; }
IPackageStore* ProtocolPackageStore() { return State().store.Get(); }
navigation::CPackageAccess* ProtocolPackageAccess() { return State().access; }
navigation::CPackageLayoutParser* ProtocolLayoutParser() { return State().parser; }
IAssetshelf* ProtocolAssetshelf() { return State().assetshelf.Get(); }
ICrateshelfAccess* ProtocolLibrary() { return State().library.Get(); }

} // namespace pathwarden
