#pragma once
// The state every content protocol request of the process shares: the package store, the
// bookkeeping access and layout parser, the resource library and the package library, and the
// cache files the protocol wrote. Set up when the schemes are registered, ended with them.

#include "content/navigation/CPackageAccess.h"
#include "content/navigation/CPackageLayoutParser.h"
#include "content/store/IPackageStore.h"
#include "platform/com/ComPtr.h"

#include <string>

struct IAssetshelf;
struct ICrateshelfAccess;

namespace pathwarden {

/// What ProtocolModuleInit is handed; a missing store makes the module create the store, an
/// access object and a layout parser of its own; a missing resource or package library is
/// created by its class.
struct ProtocolServices {
  IPackageStore* store = nullptr;
  navigation::CPackageAccess* access = nullptr;
  navigation::CPackageLayoutParser* parser = nullptr;
  IAssetshelf* assetshelf = nullptr;
  ICrateshelfAccess* library = nullptr;
};

/// Sets the module up (again). [UI thread]
void ProtocolModuleInit(const ProtocolServices& services);
/// Deletes the cache files and releases everything; later announcements fail. [UI thread]
void ProtocolModuleTerm();
/// Deletes every cache file the protocol wrote and forgets them. [any thread]
void DeleteCacheFiles();

/// Whether the module is set up. [any thread]
bool IsProtocolModuleInitialised();
IPackageStore* ProtocolPackageStore();
navigation::CPackageAccess* ProtocolPackageAccess();
navigation::CPackageLayoutParser* ProtocolLayoutParser();
IAssetshelf* ProtocolAssetshelf();
ICrateshelfAccess* ProtocolLibrary();

/// Records a cache file the protocol wrote for `url`. [any thread]
void RecordCacheFile(const std::string& url, const std::string& path);

} // namespace pathwarden
