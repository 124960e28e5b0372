#pragma once
// CustomDatabaseManager: the custom databases registered under "Software\Corvane\Zolm\CustomDB"
// (their devices join the manager's list), created on the first request about one of their
// devices, initialised with the manager's site, and ended when the manager ends.

#include "devicedb/DeviceDatabase.h"
#include "devicedb/rigbook/DeviceFolderReader.h"
#include "platform/com/ComPtr.h"

#include <vector>

namespace devicedb {

class CustomDatabaseManager {
 public:
  CustomDatabaseManager() = default;
  ~CustomDatabaseManager() { ReleaseAll(); }
  CustomDatabaseManager(const CustomDatabaseManager&) = delete;
  CustomDatabaseManager& operator=(const CustomDatabaseManager&) = delete;

  /// The devices of every registered custom database, in registry order. [UI thread]
  static std::vector<DeviceEntry> DiscoverDatabases();

  /// The database that owns `device` (created and initialised with `site` on first use);
  /// E_FAIL when its class id is no GUID or it cannot be created or initialised. [UI thread]
  HRESULT GetInstance(const DeviceEntry& device, IUnknown* site, IDeviceDatabase** database);

  /// Terminates and releases every created database, in creation order. [UI thread]
  void ReleaseAll();

 private:
  struct Instance {
    CLSID clsid;
    com::ComPtr<IDeviceDatabase> database;
  };
  /// Lets a database that has plug-in slots create its voice plug-in databases.
  static void PreparePlugins(IDeviceDatabase* database);

  std::vector<Instance> m_instances;
};

} // namespace devicedb
