#pragma once
// The record of one installed package: where it is installed, its GUID, its configuration
// file, its summary line and its installed size. Stored as String "Package 2.0", the four
// Strings and U32 size; the first form (no marker, no size) is read too, its size taken anew
// from the file system.

#include "content/store/IPackageStore.h"
#include "platform/com/ComPtr.h"

#include <cstdint>
#include <string>

class CArchive;

namespace library {

/// The low 32 bits of the size the file system reports for `installedPath`, when it is an
/// absolute path that can be reached; 0 otherwise. (Packages on removable or network media
/// are reached only while mounted, as a fixed drive is always reached.)
std::uint32_t ReportedInstalledSize(const std::u16string& installedPath, bool& reached);

struct CPackage {
  std::u16string installedPath;
  std::u16string guid;
  std::u16string configurationFile;
  std::u16string summary;
  std::uint32_t installedSize = 0;
  /// Set when the latest import of the package list met the package (not stored).
  bool seen = false;
  /// The package store the import used (not stored, not copied).
  com::ComPtr<IPackageStore> packageStore;

  CPackage() = default;
  CPackage(const CPackage& other) { *this = other; }
  /// Copies the stored fields and the seen mark, not the package store.
  CPackage& operator=(const CPackage& other);

  void Write(CArchive& ar) const;
  void Read(CArchive& ar);
};

} // namespace library
