#pragma once
// DeviceFolderReader: finds the device folders below the manager's base folder and the files
// of one device (its own, or the group folder's above it).

#include "devicedb/DeviceDatabase.h"

#include <optional>
#include <string>
#include <vector>

namespace devicedb {

/// One device of the manager's list.
struct DeviceEntry {
  GUID id{};
  std::string name;            ///< legacy code-page bytes
  std::string source;          ///< Patch.ini path, or a custom database's class id text
  std::string databaseFolder;  ///< a custom database's HelpDir
  DWORD kind = 0;
  std::string category;
};

class DeviceFolderReader {
 public:
  /// Every directory of `baseFolder` and every directory inside those, in name order (without
  /// regard to case), that holds a Patch.ini with a GUID as its ID. [UI thread]
  static std::vector<DeviceEntry> ScanFolders(const std::string& baseFolder);

  /// The device of `folder`, when its Patch.ini exists and has an ID that is a GUID text.
  static std::optional<DeviceEntry> ReadDeviceFolder(const std::string& folder);

  /// The file `fileName` in the folder of `patchIniPath`, else in the folder above it.
  static std::optional<std::string> FindNearFile(const std::string& patchIniPath,
                                                 const std::string& fileName);
};

} // namespace devicedb
