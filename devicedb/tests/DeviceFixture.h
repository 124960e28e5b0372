#pragma once
// Device folders written by a test into a scratch folder that stands for the manager's module
// folder, and small helpers to build and read item records.

#include "devicedb/DeviceDatabase.h"

#include "platform/sys/tests/TestFolder.h"

#include <string>

namespace devicedb::test {

class DeviceFolders {
 public:
  /// The module folder.
  const std::string& Base() const { return m_folder.Path(); }
  /// Writes `text` to `relativePath` below the module folder, creating folders on the way.
  void Write(const std::string& relativePath, const std::string& text) const;

 private:
  sys::test::TestFolder m_folder;
};

/// A record for `device` with `kind` and a patch value.
DatabaseItem PatchItem(const GUID& device, DWORD kind, BYTE msb, BYTE lsb, BYTE program);
/// A record for `device` with a controller value.
DatabaseItem ControllerItem(const GUID& device, DWORD flags, BYTE d0, BYTE d1);
/// A record for `device` whose value is the system exclusive message `bytes` (the buffer
/// points into `bytes`, which must outlive the record's use).
DatabaseItem SysexItem(const GUID& device, DWORD kind, std::string& bytes);

/// The record's name as UTF-8, freeing it (and its icon) as a receiver must.
std::string TakeName(DatabaseItem& item);

/// The GUID of a registry-form text (test constants).
GUID Id(const char* text);

} // namespace devicedb::test
