#pragma once
// The parts of a package manifest ("PackageManifest.enc") that the store uses: the listed
// files with their digests and the initial catalogues.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace store {

/// The archive member that holds the manifest.
inline constexpr const char* kManifestMember = "PackageManifest.enc";

/// One PackageFile of the manifest.
struct ManifestFile {
  std::optional<std::string> fileName;  ///< FileName, absent when the element has none
  std::optional<std::string> hash;      ///< CryptographicHash, absent when none
};

/// What the store reads of a manifest.
struct PackageManifest {
  bool hasFileList = false;                  ///< the manifest has a PackageFileList
  std::vector<ManifestFile> files;           ///< every PackageFile, in document order
  std::vector<std::string> initialCatalogs;  ///< FileName of each InitialPackageCatalog
};

/// Reads a manifest document through the content schema classes. False with `error` set
/// when the bytes are no well-formed document with a PackageManifest root element.
/// Schema work of all store objects is serialised by one lock, since the binding's shared
/// state is not thread-safe. [any thread]
bool ParsePackageManifest(std::span<const std::uint8_t> bytes, PackageManifest& manifest,
                          std::string& error);

} // namespace store
